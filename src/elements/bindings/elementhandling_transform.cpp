/*
 * Exposes the element and nodal transformation routines, the nodal shape routine, node reference
 * data, the shell traction transformation and the node-motion routine, as the sixth table of the
 * elementhandling namespace.
 */
#include "python/binding.hpp"
#include "elements/element_frames.hpp"
#include "elements/element_transform.hpp"
#include "elements/shell_shape.hpp"

namespace qw::py {

// ntrac and nrot are inplace, so shelltractiontransformation overwrites the caller's arrays.
// getnodesmotion's defreal defaults to the largest finite double.
static const RoutineDef defs[] = {
    QW_ROUTINE("getelementtransformation",
               "tcurv: out d(3,3); origin: out d(3); kappa: out d(2); on: d(8,3); refdir: d(7); inodes: i",
               GetElementTransformation),
    QW_ROUTINE("getnodalshape", "nshape: out d(inodes,6); locnode: i; inodes: i", GetNodalShape),
    QW_ROUTINE("getnodaltransformation", "ti: out d(3,3,8); on: d(8,3); inodes: i", GetNodalTransformation),
    QW_ROUTINE("getnodereferencedata", "lop: out i; tflag: i = ?0 {1 keeps the global node coordinates}",
               GetNodeReferenceData),
    QW_ROUTINE("shelltractiontransformation",
               "ntrac: inplace d(3); nrot: inplace d(ndim); ti: d(3,3); tcurv: d(3,3); ndim: i = shape(nrot, 0)",
               ShellTractionTransformation),
    QW_ROUTINE("getnodesmotion",
               "ntraction: d(3,nblock); nrotation: d(ndim,nblock); nodeid: i(nblock); ndim: i = shape(nrotation, 0); "
               "nblock: i = shape(ntraction, 1); defreal: d = 1.7976931348623157e+308",
               GetNodesMotion),
};

extern const RoutineTable elementhandling_transform{defs};

}  // namespace qw::py
