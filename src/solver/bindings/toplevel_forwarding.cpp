#include "python/binding.hpp"

namespace qw::py {

// Forwarding to the convention adapters.
extern const RoutineTable toplevel_forwarding{};

}  // namespace qw::py
