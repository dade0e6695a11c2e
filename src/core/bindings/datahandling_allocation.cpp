#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable datahandling_allocation{};

}  // namespace qw::py
