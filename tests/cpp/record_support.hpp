// Reading the first-error record in the native tests.
#pragma once

#include <string>
#include <string_view>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "core/text.hpp"

namespace record_support {

// Clears the record.
inline void clear_errors() {
  qw::Int reset = 0;
  qw::rsxerr(&reset, &qw::kTrue);
}

// The recorded message without its trailing blanks.
inline std::string message() {
  return std::string(qw::rtrim(std::string_view(qw::errorhandling::errstring, qw::kMessageLength)));
}

}  // namespace record_support
