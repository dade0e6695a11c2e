#include "python/binding.hpp"

namespace qw::py {

// Explicit action-plane damage.
extern const RoutineTable toplevel_actionplane{};

}  // namespace qw::py
