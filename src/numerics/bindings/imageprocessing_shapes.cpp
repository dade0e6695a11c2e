#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable imageprocessing_shapes{};

}  // namespace qw::py
