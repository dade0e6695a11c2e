#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable math_fitting{};

}  // namespace qw::py
