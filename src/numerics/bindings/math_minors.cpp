#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable math_minors{};

}  // namespace qw::py
