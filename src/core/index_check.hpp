// Index checks of the small vectors and matrices and of the array views.
//
// A build with QW_INDEX_CHECKS defined (the sanitizer build sets it) checks
// every index against its extent and ends the process with a report on the
// first one outside; any other build compiles the checks away, so indexing
// stays as fast as the raw access it stands for.
#pragma once

#include <cstddef>

namespace qw {

// Reports index `index` of dimension `dimension` (counted from 1) outside
// 1..extent at file:line, with the stack where the sanitizers can show it,
// and ends the process.
[[noreturn]] void index_out_of_range(const char* file, int line, int dimension, std::ptrdiff_t index,
                                     std::ptrdiff_t extent);

}  // namespace qw

#ifdef QW_INDEX_CHECKS
#define QW_CHECK_INDEX(dimension, index, extent)                                                        \
  ((static_cast<std::ptrdiff_t>(index) >= 1 && static_cast<std::ptrdiff_t>(index) <= (extent))         \
       ? void(0)                                                                                         \
       : ::qw::index_out_of_range(__FILE__, __LINE__, (dimension), static_cast<std::ptrdiff_t>(index), \
                                  static_cast<std::ptrdiff_t>(extent)))
#else
#define QW_CHECK_INDEX(dimension, index, extent) void(0)
#endif
