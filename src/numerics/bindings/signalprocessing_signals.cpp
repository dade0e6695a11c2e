#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable signalprocessing_signals{};

}  // namespace qw::py
