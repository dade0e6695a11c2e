#include "python/binding.hpp"

namespace qw::py {

// Curing thermosets.
extern const RoutineTable toplevel_curing{};

}  // namespace qw::py
