/*
 * Binds five rules for the effective stiffness of stacked layers as laminate_effective, the third
 * table of laminate.cpp's namespace. Every rule takes the same QW_LAYERS arguments and returns a
 * 6x6 matrix.
 */
#include "python/binding.hpp"
#include "mechanics/laminate_effective_stiffness.hpp"

// (result, volratios, rotatedstiffnessmatrices, nvols) of every rule.
#define QW_LAYERS \
  "volratios: d(nvols); rotatedstiffnessmatrices: d(6,6,nvols); nvols: i = shape(volratios, 0)"

namespace qw::py {

// nvols comes from volratios, so with 3 layers rotatedstiffnessmatrices must be 6x6x3.
static const RoutineDef defs[] = {
    QW_ROUTINE("getvoigteffectivestiffness", "cvoigt: out d(6,6); " QW_LAYERS, GetVoigtEffectiveStiffness),
    QW_ROUTINE("getreusseffectivestiffness", "creuss: out d(6,6); " QW_LAYERS, GetReussEffectiveStiffness),
    QW_ROUTINE("getchoueffectivestiffness", "chou: out d(6,6); " QW_LAYERS, GetChouEffectiveStiffness),
    QW_ROUTINE("getsuneffectivestiffness", "csun: out d(6,6); " QW_LAYERS, GetSunEffectiveStiffness),
    QW_ROUTINE("gethenryeffectivestiffness", "chenry: out d(6,6); " QW_LAYERS, GetHenryEffectiveStiffness),
};

extern const RoutineTable laminate_effective{defs};

}  // namespace qw::py
