#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable math_linalg{};

}  // namespace qw::py
