/*
 * Exposes the nodal-patch routines. getnodalpatch fills nodalpatch in place from element
 * coordinates and connectivity, and getdatafrompatch writes patchdata for each patch point from
 * reference data. The table is the last one the elementhandling namespace lists.
 */
#include "python/binding.hpp"
#include "elements/nodal_patches.hpp"

namespace qw::py {

// npt comes from nodalpatch's second extent, so the array passed in fixes the patch size.
static const RoutineDef defs[] = {
    QW_ROUTINE("getnodalpatch",
               "nodalpatch: inplace d(3,npt); nodalcoords: d(3,nnodes,nelem); elemnodes: i(nnodes,nelem); elemid: i; "
               "npt: i = shape(nodalpatch, 1); nnodes: i = shape(nodalcoords, 1); nelem: i = shape(nodalcoords, 2); "
               "tolerance: d = ?1e-10; exflag: i = ?0; ntree: i = ?1; recursion: i = ?0 {negative: the patch is not cleared first}",
               GetNodalPatch),
    QW_ROUTINE("getdatafrompatch",
               "patchdata: out d(ndata,npt); refdata: d(ndata,nnodes,nelem); patchcoords: d(ndim,npt); "
               "refcoords: d(ndim,nnodes,nelem); ndata: i = shape(refdata, 0); npt: i = shape(patchcoords, 1); "
               "ndim: i = shape(patchcoords, 0); nnodes: i = shape(refdata, 1); nelem: i = shape(refdata, 2); "
               "tolerance: d = ?1e-10",
               GetDataFromPatch),
};

extern const RoutineTable elementhandling_patches{defs};

}  // namespace qw::py
