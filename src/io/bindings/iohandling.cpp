#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them:
// card-file primitives, step card, section card; the damage card's table
// goes after the section card's, and the material card's tables after the
// model-data table.
extern const RoutineTable iohandling_card_files, iohandling_step_card, iohandling_section_card;
static const RoutineTable* const tables[] = {&iohandling_card_files, &iohandling_step_card,
                                             &iohandling_section_card};

extern const NamespaceDef ns_iohandling = {"iohandling", {}, tables};

}  // namespace qw::py
