// The common start and finish of the fibre-matrix homogenisation schemes:
// the checks of the phases, their reduced compliances and stiffnesses, the
// inclusion's volume fraction and the cylinder's Eshelby tensor; and the
// checks of a scheme's result.
#pragma once

#include <optional>

#include "core/error_record.hpp"
#include "core/native.hpp"
#include "mechanics/micromechanics_matrix.hpp"
#include "mechanics/phase_compliance.hpp"

namespace qw::micro {

struct SchemeStart {
  Mat<6> sf, sm;    // reduced fibre (bundle) and matrix compliances
  Mat<6> cf, cm;    // their stiffnesses (zero for a scheme of compliances only)
  Real vfi;     // fibre bundle fraction, vf + vint
  Real vmi;     // 1 - vfi
  Real num;     // matrix Poisson ratio, -Sm12/Sm11
  Real ryz;     // fibre cross-section aspect ratio
  bool stiffnesses;  // the scheme works on the phases' stiffnesses
  bool like_phases;  // the reduced phases agree to within the square root of the rounding unit
};

// Whether the scheme works on the phases' stiffnesses (every scheme but the
// compliance average) or on their compliances alone.
enum class PhaseForm { kStiffness, kComplianceOnly };

// Empty when the scheme `routine` refuses its input, the error recorded in
// its name: a volume fraction out of [0, 1], vf + vint above 1 or a resin
// porosity vvoid out of [0, 1); a phase (fiberprops, matrixprops, interprops
// when it is used) whose compliance is not finite and positive definite; an
// incompressible phase (a singular compliance) whose stiffness the scheme or
// the phase reduction inverts.
std::optional<SchemeStart> start_scheme(const char* routine, const Real* fiberprops, const Real* matrixprops,
                                        const Real* vf, const Real* vvoid, const Real* vint,
                                        const Real* interprops, const Int* voidtype,
                                        const Real* yzratio, PhaseForm form = PhaseForm::kStiffness);

// Phases alike to within rounding are one material: true after writing the
// nine constants of their compliance average into eng. Every scheme's formula
// is that limit, and some divide 0 by 0 in it; the Reuss and Voigt bounds,
// between which the composite lies, agree there to second order.
bool one_material(Real* eng, const SchemeStart& s);

// The compliance a scheme computed, and whether the computation met an error
// (a singular matrix on the way), which the scheme reports in its own name.
struct SchemeResult {
  Mat<6> compliance;
  bool failed = false;
};

// Runs compute() (giving the compliance) with the errors it meets kept out of
// the record.
template <class Compute>
SchemeResult compute_quietly(Compute&& compute) {
  const ErrorWatch quiet(false);
  SchemeResult r{compute()};
  r.failed = quiet.met();
  return r;
}

// Writes the nine constants of the result's compliance into eng and keeps
// them when its computation met no error and they describe a stiffness
// (moduli positive and finite, Poisson ratios finite, the compliance they give
// not indefinite) within 5 % of the Reuss-Voigt bounds of each modulus (a
// scheme of compliances only is its own bound); otherwise records error -2 in
// the name of `routine` and sets the nresult values of eng to zero.
bool finish_scheme(const char* routine, Real* eng, int nresult, const SchemeStart& s, const SchemeResult& r);

// Eshelby tensor of an elliptic cylinder (aspect ratio ryz) in the matrix.
Mat<6> cylinder_eshelby(Real ryz, Real num);

// Eshelby tensor of a cylinder along axis 1 in the transversely isotropic host
// of stiffness `host` (ryz enters the axial shear terms).
Mat<6> host_cylinder_eshelby(Real ryz, const Mat<6>& host);

// Strain concentration tensor of the given kind (nullptr: dilute).
Mat<6> concentration(const Mat<6>& eshelby, const Mat<6>& cinc, const Mat<6>& cm, Real vinc, const Int* atype);

}  // namespace qw::micro
