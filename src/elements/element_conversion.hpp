// Conversions between an element's reduced stress, strain and tangent and the
// full 3D state in Nye order (11, 22, 33, 12, 13, 23) of the material laws.
//
// Element vectors by ntens: 6 the 3D order itself; 4 (11, 22, 33, 12) plane
// strain and axisymmetric; 3 (11, 22, 12) plane stress and shells. With
// isaxial the element's four components are (radial, axial, hoop, shear) and
// the 3D state is taken in the frame whose axes 2 and 3 are exchanged.
// The plane-stress transverse vector is (g13, g23, e33, s13, s23, s33).
#pragma once

#include "core/native.hpp"

namespace qw {

// Dispatches on ncomp (3, 4, 6); any other count leaves the outputs untouched.
// Absent transverse, itnsflag, itshrflag, isaxial: zeros, 0, 0, false.
void Get3DInputFromElem(Real* stress3d, Real* strain3d, Real* dstrain3d, const Real* stress_nye,
                        const Real* strain_nye, const Real* dstrain_nye, const Int* ncomp,
                        const Real* transverse, const Int* itnsflag, const Int* itshrflag,
                        const Logical* isaxial);
void Get3DStressFromHex(const Real* stress, const Real* stran, const Real* dstran, Real* stress3d,
                        Real* stran3d, Real* dstran3d);
void Get3DStressFromPlaneStrain(const Real* stress, const Real* stran, const Real* dstran,
                                Real* stress3d, Real* stran3d, Real* dstran3d, const Logical* isaxial);
void Get3DStressFromPlaneStress(const Real* stress, const Real* stran, const Real* dstran,
                                const Real* transverse, Real* stress3d, Real* stran3d,
                                Real* dstran3d, const Int* itnsflag, const Int* itshrflag);

// Dispatches on n (3, 4, 6); any other count leaves the outputs untouched.
void GetElemOutputFrom3D(Real* stresselem, Real* tangentelem, const Real* stress3d,
                         const Real* tangent3d, const Int* n, const Logical* isaxial);
void GetHexOutputFrom3D(Real* stresshex, Real* tangenthex, const Real* stress3d, const Real* tangent3d);
void GetPlaneStrainOutputFrom3D(Real* stresspl, Real* tangentpl, const Real* stress3d,
                                const Real* tangent3d, const Logical* isaxial);
// Plane-stress response: with tangent3d(3,3) = 0 a plain selection, otherwise
// the condensed stiffness applied to the in-plane strains of the 3D state.
void GetPlaneStressOutputFrom3D(Real* stressps, Real* tangentps, const Real* stress3d,
                                const Real* tangent3d);

// e33 = -(nu31 / e33) s11 - (nu32 / e33) s22 under plane stress.
Real GetPlaneStressEpsZZ(const Real* e33, const Real* nu31, const Real* nu32, const Real* s11,
                         const Real* s22);

}  // namespace qw
