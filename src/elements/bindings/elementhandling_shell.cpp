/*
 * Exposes the shell routines as the fourth table of the elementhandling namespace: Jacobians and
 * their inverses, B matrices and their x and y derivatives, shear-force derivatives, curvatures,
 * the displacement vector and center nodes. Outputs have fixed shapes, for example b d(8,40) and u
 * d(40). inodes is read from the second extent of ncoords, or from the first extent of nshape for
 * getcurvatures, so coordinate arrays are laid out 3 by inodes. shelljacobian writes nshape as an
 * output, and shellsecondderivjacobian takes an nshape of that same shape as input.
 */
#include "python/binding.hpp"
#include "elements/shell_bmatrix.hpp"
#include "elements/shell_kinematics.hpp"
#include "elements/shell_shape.hpp"

namespace qw::py {

// The routines built on the shape functions are listed once those are in the build.
static const RoutineDef defs[] = {
    QW_ROUTINE("shelljacobian",
               "jac: out d(2,2); nshape: out d(inodes,6); ncoords: d(3,inodes); inodes: i = shape(ncoords, 1); xi: d; eta: d",
               ShellJacobian),
    QW_ROUTINE("shelljacobianinverse", "jacinv: out d(2,2); jac: d(2,2)", ShellJacobianInverse),
    QW_ROUTINE("shellfirstderivjacobian", "jac1: out d(3,3); jac: d(2,2)", ShellFirstDerivJacobian),
    QW_ROUTINE("shellfirstderivjacobianinverse", "jac1inv: out d(3,3); jac1: d(3,3)", ShellFirstDerivJacobianInverse),
    QW_ROUTINE("shellsecondderivjacobian",
               "jac2: out d(3,2); nshape: d(inodes,6); ncoords: d(3,inodes); inodes: i = shape(ncoords, 1); xi: d; eta: d",
               ShellSecondDerivJacobian),
    QW_ROUTINE("shellbmatrix", "b: out d(8,40); ncoords: d(3,inodes); inodes: i = shape(ncoords, 1); xi: d; eta: d",
               ShellBMatrix),
    QW_ROUTINE("shellxderivbmatrix",
               "xderivb: out d(2,40); ncoords: d(3,inodes); inodes: i = shape(ncoords, 1); xi: d; eta: d",
               ShellxDerivBMatrix),
    QW_ROUTINE("shellyderivbmatrix",
               "yderivb: out d(2,40); ncoords: d(3,inodes); inodes: i = shape(ncoords, 1); xi: d; eta: d",
               ShellyDerivBMatrix),
    QW_ROUTINE("shellxderivshearforces",
               "xderivr: out d(2); u: d(40); hmat: d(2,2); ncoords: d(3,inodes); inodes: i = shape(ncoords, 1); xi: d; eta: d",
               ShellxDerivShearForces),
    QW_ROUTINE("shellyderivshearforces",
               "yderivr: out d(2); u: d(40); hmat: d(2,2); ncoords: d(3,inodes); inodes: i = shape(ncoords, 1); xi: d; eta: d",
               ShellyDerivShearForces),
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

// The name must match the extern declaration in elementhandling.cpp, whose tables array links this
// table into the namespace.
extern const RoutineTable elementhandling_shell{defs};

}  // namespace qw::py
