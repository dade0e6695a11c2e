// The warning of the shape-function routines: a node number or a derivative
// selector out of range is recorded at level -2 and the routine returns 0.
#pragma once

#include <string_view>

#include "core/error_record.hpp"

namespace qw {

inline Real shape_warning(std::string_view message) {
  record_error(kError, message);
  return 0.0;
}

}  // namespace qw
