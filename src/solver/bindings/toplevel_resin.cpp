#include "python/binding.hpp"

namespace qw::py {

// Resin material point, fatigue cycles and life.
extern const RoutineTable toplevel_resin{};

}  // namespace qw::py
