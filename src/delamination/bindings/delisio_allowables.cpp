/*
 * Exposes the two no-growth allowable searches, one for compression and one for tension, to Python
 * under lower-case names with their argument texts, and gathers them into the table that the
 * delisio namespace lists third.
 */
#include "python/binding.hpp"
#include "delamination/nogrowth_allowables.hpp"

namespace qw::py {

// The compression routine takes its sizes from layup, props and dmgsizes and returns a strain plus
// allowables per interface. The tension routine also reads fibercrack, one value per ply, and
// returns allowables per ply instead. Unless told otherwise, both step the load by -0.001 and
// assume one load cycle.
static const RoutineDef defs[] = {
    QW_ROUTINE("find_allowable_nogrowth_comp",
               "layup: d(nplies); tply: d; extensdmg: d; length: d; width: d; props: d(nprops); "
               "strainallowable: out d; forceallowables_perinterface: out d(ninter); "
               "eps_th_results: out d(ninter,6,100); dmgsizes: d(ninter,2); allowables_perinterface: out d(ninter); "
               "nplies: i = shape(layup, 0); nprops: i = shape(props, 0); ninter: i = shape(dmgsizes, 0); "
               "inincrement: d = -0.001; "
               "dmgincrement_in: d = ?a/10000, b/10000 {growth step of the release rates, left out: a "
               "ten-thousandth of the half length and of the half width, given: used as it is for both, "
               "results as before bit for bit}; "
               "inloadcycles: d = 1.0",
               Find_Allowable_nogrowth_comp),
    QW_ROUTINE("find_allowable_nogrowth_tension",
               "layup: d(nplies); tply: d; extensdmg: d; length: d; width: d; props: d(nprops); "
               "fibercrack: d(nplies); dmgsizes: d(ninter,2); nplies: i = shape(layup, 0); "
               "nprops: i = shape(props, 0); ninter: i = shape(dmgsizes, 0); allowables_perply: out d(nplies); "
               "strainallowable: out d; forceallowables_perply: out d(nplies); inincrement: d = -0.001; "
               "inloadcycles: d = 1.0",
               Find_Allowable_nogrowth_tension),
};

// delisio.cpp reaches this table through its extern name, so the name must stay as it is.
extern const RoutineTable delisio_allowables{defs};

}  // namespace qw::py
