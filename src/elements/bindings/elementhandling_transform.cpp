#include "python/binding.hpp"
#include "elements/element_transform.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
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
