#include "python/binding.hpp"

namespace qw::py {

// Sensor materials.
extern const RoutineTable toplevel_sensor{};

}  // namespace qw::py
