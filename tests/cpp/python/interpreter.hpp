// The engine's native tests run its code inside an embedded interpreter: the
// parts that Python cannot reach (a description the bindings never contain,
// a trampoline called outside a routine call).
#pragma once

namespace qw::py::testing {

// Starts the interpreter once, from the build's own Python, and makes the
// module's error class.
void start_interpreter();

}  // namespace qw::py::testing
