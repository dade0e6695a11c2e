#include "failure/gradual_fatigue.hpp"
#include "python/binding.hpp"

namespace qw::py {

// The cycle's stresses, the life fraction, the factors and the permitted jump
// carry the state from block to block: they are updated in place.
static const RoutineDef defs[] = {
    QW_ROUTINE("gradualdegradation",
               "speak_t: inplace d; sbottom_t: inplace d; speak_c: inplace d; sbottom_c: inplace d; xctratio: d; "
               "a: d; b: d; u: d; v: d; nm: inplace d; n: d; cjimp: d; alpha_t: d; alpha_c: d; beta_t: d; "
               "beta_c: d; gamma: d; lambda: d; de: inplace d; df_t: inplace d; df_c: inplace d; degr_fac: d; "
               "dmgflag: i {1 life fraction, 2 equivalent cycles and permitted jump}; "
               "isshear: b {a shear cycle whose negative side governs ages as its mirror image}; noel: i; "
               "cjump_nf: inplace d; lim: d",
               GradualDegradation),
};

extern const RoutineTable degradation_gradual{defs};

}  // namespace qw::py
