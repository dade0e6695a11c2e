/*
 * Binds closed-form fibre-matrix estimates as micromechanic_closed_form, the third table of
 * micromechanic.cpp's namespace.
 */
#include "python/binding.hpp"
#include "mechanics/micromechanics_closed_form.hpp"

namespace qw::py {

// Ends in vf: d with no separator, so any argument after it must begin with "; ", as the zeta of
// halpintsai does.
#define QW_FOUR "fiberprops: d(4); matrixprops: d(2); vf: d"

// chamis sizes both cs and fiberprops by csdim, so the result is as long as the fibre vector. The
// zeta default of halpintsai depends on vf: at vf 0.5, 40 * vf**10 is about 0.039, which gives
// zeta of about (2.039, 1.039). foye returns its value as a double.
static const RoutineDef defs[] = {
    QW_ROUTINE("ruleofmixture", "rm: out d(4); " QW_FOUR, RuleOfMixture),
    QW_ROUTINE("chamis",
               "cs: out d(csdim); fiberprops: d(csdim); matrixprops: d(2); vf: d; "
               "csdim: i = shape(fiberprops, 0)",
               Chamis),
    QW_ROUTINE("hopkinschamis", "hc: out d(4); " QW_FOUR, HopkinsChamis),
    QW_ROUTINE("halpintsai", "ht: out d(4); " QW_FOUR "; zeta: d(2) = (2 + 40 * vf**10, 1 + 40 * vf**10)",
               HalpinTsai),
    QW_ROUTINE("puck", "pu: out d(4); " QW_FOUR, Puck),
    QW_ROUTINE("abolinsh", "ah: out d(4); " QW_FOUR, Abolinsh),
    QW_ROUTINE("foye", "nfoye: ret d; laminaprops: d(2); matrixprops: d(2)", Foye),
    QW_ROUTINE("krimmer", "km: out d(5); laminaprops: d(3); fiberprops: d(5); matrixprops: d(2); vf: d",
               Krimmer),
    QW_ROUTINE("lth",
               "lh: out d(5); fiberprops: d(5); matrixprops: d(mdim); vf: d; "
               "mdim: i = shape(matrixprops, 0); fmflag: i {0 square, otherwise hexagonal array}; "
               "tcflag: i {1 matrix values from krimmer}",
               LTH),
};

#undef QW_FOUR

extern const RoutineTable micromechanic_closed_form{defs};

}  // namespace qw::py
