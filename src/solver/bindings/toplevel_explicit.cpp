#include "python/binding.hpp"

namespace qw::py {

// Explicit continuum damage.
extern const RoutineTable toplevel_explicit{};

}  // namespace qw::py
