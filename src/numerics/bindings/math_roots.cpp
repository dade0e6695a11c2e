#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable math_roots{};

}  // namespace qw::py
