/*
 * Routine table of the damage evolution laws: time regularisation, an equivalent quadratic stress
 * or strain, a bilinear law and a strain function.
 */
#include "failure/damage_evolution.hpp"
#include "python/binding.hpp"

namespace qw::py {

// timeregularization sizes all three arrays by d_old's length. bilinearevolution reads and writes
// eps1, so it carries that value between calls.
static const RoutineDef defs[] = {
    QW_ROUTINE("timeregularization",
               "d_old: d(num); d_new: d(num); d_reg: out d(num); dt_inc: d; reg_factor: d; num: i = shape(d_old, 0)",
               TimeRegularization),
    QW_ROUTINE("equivalentquadstressstrain", "tens: d(6); nn: i {axis 1, 2 or 3}; scaleq: out d",
               EquivalentQuadStressStrain),
    QW_ROUTINE("bilinearevolution", "eps: d; eps0: d; sig_f: d; gc: d; lc: d; d: out d; eps1: inout d",
               BiLinearEvolution),
    QW_ROUTINE("dgstrainrhead", "dgstrainrhead: ret d; eps_c: d; gic: d; a11: d; r_stiff: d = 0.0", DGStrainRhead),
};

// extern makes this table reachable from evocollection.cpp.
extern const RoutineTable evocollection_laws{defs};

}  // namespace qw::py
