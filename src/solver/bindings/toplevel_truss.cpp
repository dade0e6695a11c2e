#include "python/binding.hpp"

namespace qw::py {

// Truss user elements.
extern const RoutineTable toplevel_truss{};

}  // namespace qw::py
