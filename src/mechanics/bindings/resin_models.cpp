/*
 * Binds resin property lookups, an equivalent-strain measure and an endochronic viscoplastic
 * stress update as resin_models, the only table of resin.cpp's namespace. The property routines
 * return many scalars through out parameters. endochroneviscoplasticity updates stress and statev
 * in place.
 */
#include "mechanics/endochronic_viscoplasticity.hpp"
#include "mechanics/resin_curves.hpp"
#include "mechanics/resin_properties.hpp"
#include "python/binding.hpp"

namespace qw::py {

// props: d(:) and datafield: d(:,:,:) carry no size name, so no count is derived from them, and
// getexternaldata takes ndata from the caller. equivalentstrain takes ntens from strain, with ndi
// passed. endochroneviscoplasticity derives nprops and nstatev from props and statev and fixes
// stress at six entries.
static const RoutineDef defs[] = {
    QW_ROUTINE("getexternaldata",
               "rvalue: ret d; datafield: d(:,:,:); ndata: i; x0: d; temp: d; "
               "stype: s(1) {\"C\" or \"c\" cubic Hermite, else linear}",
               GetExternalData),
    QW_ROUTINE("getflowparameters", "a0: out d; a1: out d; eqplaststrain: d; temp: d", GetFlowParameters),
    QW_ROUTINE("getmodulusfromtable", "e: ret d; eqstrain: d; temp: d", GetModulusFromTable),
    QW_ROUTINE("equivalentstrain", "eqstrain: ret d; strain: d(ntens); ndi: i; ntens: i = shape(strain, 0)",
               EquivalentStrain),
    QW_ROUTINE("getresinproperties",
               "e: out d; nu: out d; num: out d; gamma: out d; degr: out d; xt: out d; xc: out d; np: out d; "
               "a_woehler: out d; exp_woehler: out d; props: d(:); temp: d; noel: i",
               GetResinProperties),
    QW_ROUTINE("getresinplasticproperties",
               "et: out d; ec: out d; g: out d; nut: out d; nuc: out d; a0: out d; a1: out d; alpha: out d; "
               "degr: out d; xt: out d; xc: out d; np: out d; a_woehler: out d; exp_woehler: out d; "
               "props: d(:); temp: d; eqplaststrain: d",
               GetResinPlasticProperties),
    QW_ROUTINE("getresinorthotropicproperties",
               "e1: out d; e2: out d; e3: out d; nu12: out d; nu13: out d; nu23: out d; nu21: out d; "
               "nu31: out d; nu32: out d; g12: out d; g13: out d; g23: out d; xt: out d; xc: out d; "
               "np: out d; a_woehler: out d; exp_woehler: out d; degr: out d; "
               "props: d(:); temp: d; dt: d; stran: d(6); endstran: d(6); noel: i; d: d",
               GetResinOrthotropicProperties),
    QW_ROUTINE("endochroneviscoplasticity",
               "stran: d(6); dstrain: d(6); props: d(nprops); stress: inout d(6); statev: inout d(nstatev); "
               "dtime: d; writesdv: b; matstate: b; nprops: i = shape(props, 0); nstatev: i = shape(statev, 0)",
               EndochroneViscoPlasticity),
};

extern const RoutineTable resin_models{defs};

}  // namespace qw::py
