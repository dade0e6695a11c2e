/*
 * Routine table of the continuum degradation laws, which turn damage variables or crack-band
 * quantities into degraded stiffness matrices or damage values.
 */
#include "failure/crack_band_damage.hpp"
#include "failure/damage_stiffness.hpp"
#include "python/binding.hpp"

namespace qw::py {

// Every input of degradationfrommodes except accumulation has a default.
// falzondegradationparameters keeps its history in in-place arguments, with epsi 0 marking the
// first evaluation. bogenfelddegradation takes nsdv and nprops from the lengths of sdv and props.
static const RoutineDef defs[] = {
    QW_ROUTINE("matzenmillerdegradation",
               "propvec: d(9) {(E1, E2, E3, G23, G13, G12, nu23, nu13, nu12)}; c_deg: out d(6,6); dnorm: d(3); "
               "d23: d; d13: d; d12: d",
               MatzenmillerDegradation),
    QW_ROUTINE("degradationfrommodes",
               "d_modes: d(9) = 0; w_stat: out d(9); accumulation: b; c_deg: out d(6,6); moduli: d(9) = 1; "
               "vnu: d(3) = 0.3; effort: d(3) = 1",
               DegradationFromModes),
    QW_ROUTINE("bogenfelddegradation",
               "d: out d; sdv: inout d(nsdv); svoigt: d(6); evoigt: d(6); charelemlength: d(3); props: d(nprops); "
               "mode: i {0 none, 3 matrix failure}; nsdv: i = shape(sdv, 0); nprops: i = shape(props, 0)",
               BogenfeldDegradation),
    QW_ROUTINE("falzondegradationparameters",
               "stressela: d(6); strain: d(6); phirad: d; dsix: inplace d(6); epsi: inplace d {0 before the first evaluation}; epsu: inplace d; "
               "sigi: inplace d; gmix: inplace d; w_matrixmode: inplace d; gc: d(4); charelemlength: d(3)",
               FalzonDegradationParameters),
    QW_ROUTINE("tensordegradation", "csix: d(6,6); cdeg: out d(6,6); angle_r: d; d: d; baseid: i; nn: i",
               TensorDegradation),
};

// extern lets degradation.cpp's table list name this const table.
extern const RoutineTable degradation_continuum{defs};

}  // namespace qw::py
