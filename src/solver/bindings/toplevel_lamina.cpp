#include "python/binding.hpp"

namespace qw::py {

// Lamina material points.
extern const RoutineTable toplevel_lamina{};

}  // namespace qw::py
