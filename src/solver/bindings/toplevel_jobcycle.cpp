#include "python/binding.hpp"

namespace qw::py {

// Job life cycle: dispatch, start, end, increments.
extern const RoutineTable toplevel_jobcycle{};

}  // namespace qw::py
