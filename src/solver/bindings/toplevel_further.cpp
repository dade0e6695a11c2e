#include "python/binding.hpp"

namespace qw::py {

// Further material points.
extern const RoutineTable toplevel_further{};

}  // namespace qw::py
