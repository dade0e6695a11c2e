#include "python/binding.hpp"

namespace qw::py {

// Mises plasticity with hydrostatic cut-off.
extern const RoutineTable toplevel_mises{};

}  // namespace qw::py
