#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable math_transform{};

}  // namespace qw::py
