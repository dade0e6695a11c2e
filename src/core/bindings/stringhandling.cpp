#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable stringhandling_text;
static const RoutineTable* const tables[] = {&stringhandling_text};

extern const NamespaceDef ns_stringhandling = {"stringhandling", {}, tables};

}  // namespace qw::py
