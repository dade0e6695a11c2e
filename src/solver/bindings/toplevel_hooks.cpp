/*
 * Exposes four solver hook routines, each with a spec string giving every argument's kind, shape
 * and intent. The two block routines take nblock from the leading extent of a per-element array
 * (jelem, jnodeuid), so every array sized by nblock must agree with it. The other counts come from
 * the matching array extents in the same way. charlength, a and jdof are written. uvar, ue and
 * lmpc are read and written. cmname, cbname and orname are fixed 80-character text, and all other
 * arguments are inputs.
 */
#include "python/binding.hpp"
#include "solver/solver_hooks.hpp"

namespace qw::py {

// Solver hooks.
static const RoutineDef defs[] = {
    QW_ROUTINE("vucharlength_cel",
               "nblock: i = shape(jelem, 0); nfieldv: i = shape(field, 1); nprops: i = shape(props, 0); ncomp: i; "
               "ndim: i = shape(coordmp, 1); nnode: i = shape(coordnode, 1); nstatev: i = shape(stateold, 1); "
               "ksecpt: i; klayer: i; kintpt: i; jeltype: i(3); jelem: i(nblock); totaltime: d; steptime: d; "
               "dt: d; cmname: s(80); coordmp: d(nblock,ndim); coordnode: d(nblock,nnode,ndim); "
               "tdirect: d(nblock,3,3); t: d(nblock,3,3); props: d(nprops); field: d(nblock,nfieldv); "
               "stateold: d(nblock,nstatev); charlength: out d(nblock,ncomp)",
               vucharlength_cel),
    QW_ROUTINE("uvarm_report",
               "uvar: inout d(nuvarm); tdirect: d(3,3); t: d(3,3); time: d(2); dtime: d; cmname: s(80); "
               "orname: s(80); nuvarm: i = shape(uvar, 0); noel: i; npt: i; layer: i; kspt: i; kstep: i; "
               "kinc: i; ndi: i; nshr: i; coord: d(:); jmac: i(*); jmatyp: i(*); matlayo: i; laccfla: i",
               uvarm_report),
    QW_ROUTINE("vdisp_nullify",
               "nblock: i = shape(jnodeuid, 0); mdof: i = shape(u, 0); ncoord: i = shape(coordnp, 0); kstep: i; "
               "kinc: i; steptime: d; totaltime: d; dtnext: d; dt: d; cbname: s(80); jbctype: i; "
               "jdof: i(nblock); jnodeuid: i(nblock); amp: d; coordnp: d(ncoord,nblock); u: d(mdof,nblock); "
               "v: d(mdof,nblock); a: d(mdof,nblock); rf: d(mdof,nblock); rmass: d(nblock); "
               "rotaryi: d(3,3,nblock); rval: d(nblock)",
               vdisp_nullify),
    QW_ROUTINE("mpc_nullify",
               "ue: inout d(mdof); a: out d(mdof,mdof,n); jdof: out i(mdof,n); mdof: i = shape(ue, 0); "
               "n: i = shape(x, 1); jtype: i; x: d(6,n); u: d(maxdof,n); uinit: d(maxdof,n); "
               "maxdof: i = shape(u, 0); lmpc: inout i; kstep: i; kinc: i; time: d(2); nt: i = shape(temp, 0); "
               "nf: i = shape(field, 0); temp: d(nt,n); field: d(nf,nt,n); ltran: i(n); tran: d(3,3,n)",
               mpc_nullify),
};
// extern gives the const table external linkage, so the namespace definition can list it from
// another file.
extern const RoutineTable toplevel_hooks{defs};

}  // namespace qw::py
