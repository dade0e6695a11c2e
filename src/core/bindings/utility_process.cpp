#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable utility_process{};

}  // namespace qw::py
