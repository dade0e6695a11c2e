/*
 * Routine table for the equivalent fatigue stress and the fatigue life taken from it.
 */
#include "failure/fatigue_life.hpp"
#include "python/binding.hpp"

namespace qw::py {

// nf and life are updated in place, so each call builds on the values the caller passes in.
static const RoutineDef defs[] = {
    QW_ROUTINE("getequivalentfatiguestress", "stress: d(6); xt: d; xc: d; np: d; eq_stress: inplace d",
               GetEquivalentFatigueStress),
    QW_ROUTINE("getfatiguelife",
               "eq_min: d {over the tensile strength}; eq_max: d {over the tensile strength}; a_woehler: d; exp_woehler: d; alpha: d; dn: d; nf: inplace d; "
               "life: inplace d; noel: i",
               GetFatigueLife),
};

extern const RoutineTable fatigue_life{defs};

}  // namespace qw::py
