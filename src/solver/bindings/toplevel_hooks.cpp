#include "python/binding.hpp"

namespace qw::py {

// Solver hooks.
extern const RoutineTable toplevel_hooks{};

}  // namespace qw::py
