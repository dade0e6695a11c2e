/*
 * Prints the place, index and extent to standard error and flushes it before the abort can lose
 * it. Under AddressSanitizer it also prints the stack.
 */
#include "core/index_check.hpp"

#include <cstdio>
#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

namespace qw {

void index_out_of_range(const char* file, int line, int dimension, std::ptrdiff_t index, std::ptrdiff_t extent) {
  std::fprintf(stderr, "%s:%d: index check: index %td of dimension %d outside 1..%td\n", file, line, index,
               dimension, extent);
  std::fflush(stderr);
#ifdef __SANITIZE_ADDRESS__
  __sanitizer_print_stack_trace();
#endif
  std::abort();
}

}  // namespace qw
