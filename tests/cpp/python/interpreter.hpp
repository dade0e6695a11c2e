// The engine's native tests run its code inside an embedded interpreter: the
// parts that Python cannot reach (a description the bindings never contain,
// a trampoline called outside a routine call).
#pragma once

#include <string>

#include "python/pyutil.hpp"

namespace qw::py::testing {

// Starts the interpreter once, from the build's own Python, and makes the
// module's error class.
void start_interpreter();

// Readies what calling a routine needs, as the module does at import: the
// class of namespace and routine objects and numpy's function table. False
// when numpy cannot be imported.
bool start_calls();

// The pending exception, taken: its class (nullptr for none; the classes
// tested live as long as the interpreter) and its message.
struct Raised {
  PyObject* type;
  std::string message;
};
Raised take_exception();

}  // namespace qw::py::testing
