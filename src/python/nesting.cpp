#include "python/nesting.hpp"

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace qw::py {

namespace {

// Room kept free below the deepest call-back: what one more level of a
// routine, the library and the callable's own C calls may take before the
// next check, and the unwinding after it. Instrumented builds take several
// times the stack per frame.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kReserve = std::size_t{2} << 20;
#else
constexpr std::size_t kReserve = std::size_t{512} << 10;
#endif

// The lowest address this thread's stack may use (0 when unknown).
std::uintptr_t stack_limit() {
  thread_local const std::uintptr_t limit = [] {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return std::uintptr_t{0};
    void* low = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &low, &size) == 0 && low && size;
    pthread_attr_destroy(&attr);
    if (!known) return std::uintptr_t{0};
    // A small stack keeps a quarter of itself; it still nests some levels.
    return reinterpret_cast<std::uintptr_t>(low) + std::min(kReserve, size / 4);
  }();
  return limit;
}

}  // namespace

NestingLevel::NestingLevel() {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (here < stack_limit()) {
    PyErr_SetString(PyExc_RecursionError,
                    "maximum recursion depth exceeded in a call-back (the thread's stack is nearly used up)");
    return;
  }
  entered_ = Py_EnterRecursiveCall(" in a call-back") == 0;
}

}  // namespace qw::py
