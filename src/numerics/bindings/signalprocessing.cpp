#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable signalprocessing_signals;
static const RoutineTable* const tables[] = {&signalprocessing_signals};

extern const NamespaceDef ns_signalprocessing = {"signalprocessing", {}, tables};

}  // namespace qw::py
