// Inclusion mechanics: the Eshelby tensor of ellipsoidal inclusions, strain
// concentration tensors under the averaging assumptions of the mean-field
// schemes, and the phase average of a two-phase composite. All 6 x 6 matrices
// are Voigt ordered (11, 22, 33, 23, 13, 12) and act on engineering shear
// strain; an Eshelby tensor holds its shear diagonal doubled.
#pragma once

#include "core/native.hpp"
#include "mechanics/micromechanics_matrix.hpp"

namespace qw {

// Inclusion shapes of GetEshelbyTensor.
inline constexpr Int kSphere = 0;
inline constexpr Int kEllipticCylinder = 1;
inline constexpr Int kProlateSpheroid = 2;
inline constexpr Int kPennyShape = 3;
inline constexpr Int kCylinderInTransverseHost = 11;

// et of an inclusion of shape incltype and ratio inclratio in a matrix of
// Poisson ratio nu_m, or (shape 11) of stiffness c_m (optional).
void GetEshelbyTensor(Real* et, const Int* incltype, const Real* inclratio, const Real* nu_m,
                      const Real* c_m);

// a = strain concentration tensor of an inclusion (stiffness cinc, volume
// fraction vinc) in cm; atype (optional, 0) 0 dilute, 1/3/4 Mori-Tanaka,
// 2 inverse Mori-Tanaka, 5 Lielens interpolation. A vinc out of [0, 1], or an
// et, cinc or cm that is not finite, gives a zero a (error -2).
void GetStrainConcentrationTensor(Real* a, const Real* et, const Real* cinc, const Real* cm,
                                  const Real* vinc, const Int* atype);

// sc = scm + vinc (scinc - scm) bainc; a vinc out of [0, 1] gives a zero sc
// (error -2).
void GetAverageSCFromDualEquation(Real* sc, const Real* bainc, const Real* scinc, const Real* scm,
                                  const Real* vinc);

namespace micro {

// GetStrainConcentrationTensor without its refusal of matrices that are not
// finite, for the schemes, whose iterations meet such tensors and judge them.
void strain_concentration(Real* a, const Real* et, const Real* cinc, const Real* cm, const Real* vinc,
                          const Int* atype);

// Lielens' interpolation of the Mori-Tanaka and the inverse Mori-Tanaka
// concentration tensors at the inclusion fraction c (in [0, 1]):
// [(1 - f) A_mt^-1 + f A_inverse^-1]^-1 with f = (c + c^2)/2.
Mat<6> LielensInterpolation(const Mat<6>& mori_tanaka, const Mat<6>& inverse, Real c);

}  // namespace micro

}  // namespace qw
