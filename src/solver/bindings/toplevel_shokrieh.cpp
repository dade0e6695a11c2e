#include "python/binding.hpp"

namespace qw::py {

// Shokrieh fatigue material.
extern const RoutineTable toplevel_shokrieh{};

}  // namespace qw::py
