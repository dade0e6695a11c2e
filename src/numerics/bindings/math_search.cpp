#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable math_search{};

}  // namespace qw::py
