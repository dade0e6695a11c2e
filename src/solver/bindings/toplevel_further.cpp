/*
 * Registers five material-point routines under Python-facing names, each paired with an argument
 * spec string. Four reuse the QW_UMAT_ARGS list and add their own trailing arguments;
 * umat_porosity adds only kinc. The usermat_fiber list is written out in full. In the specs,
 * counts written as shape(array, k) are taken from that array's extent along axis k. inplace, out
 * and inout mark the arguments the routine writes.
 */
#include "python/binding.hpp"
#include "solver/bindings/material_point_arguments.hpp"
#include "solver/fiber_points.hpp"
#include "solver/krause_hyper_porosity_points.hpp"

namespace qw::py {

// The endochronic, fibre, hyperelastic and porosity points.
static const RoutineDef defs[] = {
    QW_ROUTINE("umat_krause", QW_UMAT_ARGS("jstep: i(4); kinc: i"), umat_krause),
    QW_ROUTINE("umat_fiber", QW_UMAT_ARGS("jstep: i(4); kinc: i"), umat_fiber),
    QW_ROUTINE("umat_hyper", QW_UMAT_ARGS("jstep: i(4); kinc: i"), umat_hyper),
    QW_ROUTINE("umat_porosity", QW_UMAT_ARGS("kinc: i"), umat_porosity),
    QW_ROUTINE("usermat_fiber",
               "matid: i; elemid: i; kdomintpt: i; klayer: i; ksectpt: i; ldstep: i; isubst: i; keycut: out i; "
               "ndirect: i; nshear: i; ncomp: i = shape(stress, 0); nstatev: i = shape(ustatev, 0); "
               "nprop: i = shape(prop, 0); time: d; dtime: d; temp: d; dtemp: d; stress: inplace d(ncomp); "
               "ustatev: inplace d(nstatev); dsdepl: out d(ncomp,ncomp); sedel: inplace d; sedpl: inplace d; "
               "epseq: inplace d; strain: d(ncomp); dstrain: d(ncomp); epspl: d(ncomp); prop: d(nprop); "
               "coords: d(3); var0: inplace d; defgrad_t: d(3,3); defgrad: d(3,3); tsstif: inplace d(2); "
               "epszz: out d; var1: inplace d; var2: inplace d; var3: inplace d; var4: inplace d; "
               "var5: inplace d; var6: inplace d; var7: inplace d; var8: inplace d",
               usermat_fiber),
};
// Declared extern because a namespace-scope const would otherwise have internal linkage and could
// not be named from another file.
extern const RoutineTable toplevel_further{defs};

#undef QW_UMAT_ARGS

}  // namespace qw::py
