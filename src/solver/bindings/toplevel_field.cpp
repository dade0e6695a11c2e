#include "python/binding.hpp"

namespace qw::py {

// Damage field routine and its front ends.
extern const RoutineTable toplevel_field{};

}  // namespace qw::py
