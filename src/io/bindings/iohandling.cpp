#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them:
// card-file primitives, step card, section card, damage card, model data and
// the Gauss-point report, then the material card.
extern const RoutineTable iohandling_card_files, iohandling_step_card, iohandling_section_card,
    iohandling_damage_card, iohandling_model_data, iohandling_material_card;
static const RoutineTable* const tables[] = {&iohandling_card_files,  &iohandling_step_card,
                                             &iohandling_section_card, &iohandling_damage_card,
                                             &iohandling_model_data, &iohandling_material_card};

extern const NamespaceDef ns_iohandling = {"iohandling", {}, tables};

}  // namespace qw::py
