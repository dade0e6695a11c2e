// Nesting of call-backs. Every level of a callable that calls a routine with
// a procedure argument again puts the routine's call, the library and the
// trampoline on the C stack; a runaway recursion in a callable must end in
// RecursionError, as CPython's own nested C calls do, not in a stack overflow.
#pragma once

#include "python/pyutil.hpp"

namespace qw::py {

// One level of call-back nesting, held while the callable runs. `entered()`
// is false, with RecursionError set, when the interpreter's recursion limit
// is reached or when this thread's stack has too little room left for
// another level.
class NestingLevel {
 public:
  NestingLevel();
  ~NestingLevel() {
    if (entered_) Py_LeaveRecursiveCall();
  }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;
  bool entered() const { return entered_; }

 private:
  bool entered_ = false;
};

}  // namespace qw::py
