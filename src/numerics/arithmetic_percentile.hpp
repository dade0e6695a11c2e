// Percentile of data grouped in classes of equal width.
#pragma once

#include "core/native.hpp"

namespace qw {

void getpercentile(const Real* array, const Int* ndim, const Real* percentile, Real* event,
                   const Int* classsize);

}  // namespace qw
