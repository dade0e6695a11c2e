#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable listhandling_lists{};

}  // namespace qw::py
