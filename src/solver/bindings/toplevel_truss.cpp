/*
 * Registers the truss element under the implicit and explicit element conventions. The implicit
 * list derives ndofel from u, mcrd and nnode from coords, mlvarx from du and mdload from jdltyp,
 * and writes rhs and amatrx. The explicit list takes nblock from coords' first extent and writes
 * rhs, amass and dtimestable per element. It splices the shared QW_EXPLICIT_ELEMENT_STATE and
 * QW_EXPLICIT_ELEMENT_ENERGY fragments in by adjacent-literal concatenation, so both must expand
 * to string literals. The surrounding text already supplies the separators around them.
 */
#include "python/binding.hpp"
#include "solver/bindings/explicit_element_state.hpp"
#include "solver/truss_elements.hpp"

namespace qw::py {

// Truss user elements.
static const RoutineDef defs[] = {
    QW_ROUTINE("uel_truss",
               "rhs: out d(mlvarx,nrhs); amatrx: out d(ndofel,ndofel); svars: inout d(nsvars); "
               "energy: inout d(8); ndofel: i = shape(u, 0); nrhs: i; nsvars: i = shape(svars, 0); "
               "props: d(nprops); nprops: i = shape(props, 0); coords: d(mcrd,nnode); mcrd: i = shape(coords, 0); "
               "nnode: i = shape(coords, 1); u: d(ndofel); du: d(mlvarx,nrhs); v: d(ndofel); a: d(ndofel); "
               "jtype: i; time: d(2); dtime: d; kstep: i; kinc: i; jelem: i; params: d(3); ndload: i; "
               "jdltyp: i(mdload,1); adlmag: d(mdload,1); predef: d(2,npredf,nnode); "
               "npredf: i = shape(predef, 1); lflags: i(5); mlvarx: i = shape(du, 0); ddlmag: d(mdload,1); "
               "mdload: i = shape(jdltyp, 0); pnewdt: inout d; jprops: i(njprop); njprop: i = shape(jprops, 0); "
               "period: d",
               uel_truss),
    QW_ROUTINE("vuel_truss",
               "nblock: i = shape(coords, 0); rhs: out d(nblock,ndofel); amass: out d(nblock,ndofel,ndofel); "
               "dtimestable: out d(nblock); " QW_EXPLICIT_ELEMENT_STATE "; nsvars: i; " QW_EXPLICIT_ELEMENT_ENERGY "; "
               "nnode: i = shape(coords, 1); ndofel: i = shape(u, 1); props: d(nprops); "
               "nprops: i = shape(props, 0); jprops: i(njprops); njprops: i = shape(jprops, 0); "
               "coords: d(nblock,nnode,ncrd); ncrd: i = shape(coords, 2); u: d(nblock,ndofel); "
               "du: d(nblock,ndofel); v: d(nblock,ndofel); a: d(nblock,ndofel); jtype: i; jelem: i(nblock); "
               "time: d(2); period: d; dtimecur: d; dtimeprev: d; kstep: i; kinc: i; lflags: i(3); "
               "dmassscalefactor: d(nblock); predef: d(nblock,nnode,npredef); npredef: i = shape(predef, 2); "
               "jdltyp: i; adlmag: d(nblock)",
               vuel_truss),
};

// Declared extern for external linkage.
extern const RoutineTable toplevel_truss{defs};

}  // namespace qw::py
