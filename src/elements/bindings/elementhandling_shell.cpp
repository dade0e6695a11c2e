#include "python/binding.hpp"
#include "elements/shell_kinematics.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("shelljacobianinverse", "jacinv: out d(2,2); jac: d(2,2)", ShellJacobianInverse),
    QW_ROUTINE("shellfirstderivjacobian", "jac1: out d(3,3); jac: d(2,2)", ShellFirstDerivJacobian),
    QW_ROUTINE("shellfirstderivjacobianinverse", "jac1inv: out d(3,3); jac1: d(3,3)", ShellFirstDerivJacobianInverse),
    QW_ROUTINE("shellsecondderivjacobian",
               "jac2: out d(3,2); nshape: d(inodes,6); ncoords: d(3,inodes); inodes: i = shape(ncoords, 1); xi: d; eta: d",
               ShellSecondDerivJacobian),
    QW_ROUTINE("getcurvatures",
               "delta: out d; kappa: out d(2); nshape: d(inodes,6); lncoords: d(inodes,3); inodes: i = shape(nshape, 0)",
               GetCurvatures),
    QW_ROUTINE("getdisplacementvector",
               "u: out d(40); nmotion: d(mdof,inodes); inodes: i = shape(nmotion, 1); mdof: i = shape(nmotion, 0)",
               GetDisplacementVector),
    QW_ROUTINE("getcenternodes",
               "center: out d(ndim,npt); vertices: d(ndim,npt); ndim: i = shape(vertices, 0); npt: i = shape(vertices, 1)",
               GetCenterNodes),
};

extern const RoutineTable elementhandling_shell{defs};

}  // namespace qw::py
