#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable math_nearness{};

}  // namespace qw::py
