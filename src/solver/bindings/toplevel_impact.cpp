#include "python/binding.hpp"

namespace qw::py {

// Impact user elements.
extern const RoutineTable toplevel_impact{};

}  // namespace qw::py
