// The common start of the fibre-matrix homogenisation schemes: reduced phase
// compliances, stiffnesses, the inclusion's volume fraction and the
// cylinder's Eshelby tensor.
#pragma once

#include <optional>

#include "core/native.hpp"
#include "mechanics/micromechanics_matrix.hpp"

namespace qw::micro {

struct SchemeStart {
  Mat<6> sf, sm;    // reduced fibre (bundle) and matrix compliances
  Mat<6> cf, cm;    // their stiffnesses
  Real vfi;     // fibre bundle fraction, vf + vint
  Real vmi;     // 1 - vfi
  Real num;     // matrix Poisson ratio, -Sm12/Sm11
  Real ryz;     // fibre cross-section aspect ratio
};

// Empty when the scheme `routine` refuses its volume fractions (one out of
// [0, 1], or vf + vint + vvoid above 1; the error is recorded in its name).
std::optional<SchemeStart> start_scheme(const char* routine, const Real* fiberprops, const Real* matrixprops,
                                        const Real* vf, const Real* vvoid, const Real* vint,
                                        const Real* interprops, const Int* voidtype,
                                        const Real* yzratio);

// Eshelby tensor of an elliptic cylinder (aspect ratio ryz) in the matrix.
Mat<6> cylinder_eshelby(Real ryz, Real num);

// Eshelby tensor of a cylinder along axis 1 in the transversely isotropic host
// of stiffness `host` (ryz enters the axial shear terms).
Mat<6> host_cylinder_eshelby(Real ryz, const Mat<6>& host);

// Strain concentration tensor of the given kind (nullptr: dilute).
Mat<6> concentration(const Mat<6>& eshelby, const Mat<6>& cinc, const Mat<6>& cm, Real vinc, const Int* atype);

// eng (9) of the compliance s.
void engineering_constants(Real* eng, const Mat<6>& s);

}  // namespace qw::micro
