/*
 * Exposes the single shell transverse-stress routine, as the fifth table of the elementhandling
 * namespace. Its normal and shear stress arrays are inout, so results land in the caller's own
 * arrays.
 */
#include "python/binding.hpp"
#include "elements/shell_shape.hpp"
#include "elements/shell_stress_recovery.hpp"

namespace qw::py {

// Every size (nplies, nsec, nzcoord, nintpoint, ndof, nnodes, nelem) is read from an array extent,
// so the arrays must agree; for example, nelem is tnormalstress's second extent.
static const RoutineDef defs[] = {
    QW_ROUTINE("getshelltransversestresses",
               "tnormalstress: inout d(nzcoord,nelem); tshearstress: inout d(nintpoint,2,4,nelem); "
               "nodalcoords: d(3,nnodes,nelem); nodesmotion: d(ndof,nnodes,nelem); sestress: d(6,nintpoint,4,nelem); "
               "sehmatrix: d(2,2,nsec); sefmatrix: d(nzcoord,4,nsec); plyorientation: d(nplies,nsec); "
               "plythickness: d(nplies,nsec); plyzcoord: d(nzcoord,nsec); plyelastic: d(9,nplies,nsec); "
               "elemsectionpoints: i(nelem); elemcurvatures: d(2,nelem); elemkind: i(nelem); sectionlist: i(nplies,nsec); "
               "elemid: i; gpid: i; secid: i; itnsflag: i; itshrflag: i; nplies: i = shape(plyorientation, 0); "
               "nsec: i = shape(sehmatrix, 2); nzcoord: i = shape(tnormalstress, 0); nintpoint: i = shape(tshearstress, 0); "
               "ndof: i = shape(nodesmotion, 0); nnodes: i = shape(nodalcoords, 1); nelem: i = shape(tnormalstress, 1)",
               GetShellTransverseStresses),
};
extern const RoutineTable elementhandling_recovery{defs};

}  // namespace qw::py
