#include "python/binding.hpp"

namespace qw::py {

// Routine tables of this namespace, in the order the namespace lists them
// (one table per topic; each topic fills its own table file). The curing
// routines close the namespace, hetval_prony last.
extern const RoutineTable toplevel_jobcycle, toplevel_field, toplevel_lamina, toplevel_forwarding, toplevel_hooks, toplevel_truss, toplevel_impact, toplevel_sensor, toplevel_further, toplevel_mises, toplevel_explicit, toplevel_actionplane, toplevel_resin, toplevel_curing, toplevel_shokrieh;
static const RoutineTable* const tables[] = {
    &toplevel_jobcycle,
    &toplevel_field,
    &toplevel_lamina,
    &toplevel_forwarding,
    &toplevel_hooks,
    &toplevel_truss,
    &toplevel_impact,
    &toplevel_sensor,
    &toplevel_further,
    &toplevel_mises,
    &toplevel_explicit,
    &toplevel_actionplane,
    &toplevel_resin,
    &toplevel_shokrieh,
    &toplevel_curing,
};

extern const NamespaceDef ns_toplevel = {"toplevel", {}, tables};

}  // namespace qw::py
