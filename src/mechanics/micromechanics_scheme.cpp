// The common start and finish of the fibre-matrix homogenisation schemes.
#include "mechanics/micromechanics_scheme.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/error_record.hpp"
#include "mechanics/eshelby.hpp"
#include "mechanics/phase_compliance.hpp"
#include "mechanics/volume_fractions.hpp"

namespace qw::micro {

namespace {

// An eigenvalue of a compliance scaled to unit diagonal within this share of
// zero makes it singular: the stiffness it gives keeps fewer than four
// significant digits.
constexpr Real kSingularShare = 1e-12;
// Reduced phases whose compliances differ by less than this share of the
// matrix's largest entry (the square root of the rounding unit) are one
// material: the schemes' formulas cancel to about that accuracy there, while
// the bounds agree to its square.
constexpr Real kLikeShare = 1.4901161193847656e-08;
// The share by which a scheme's modulus may leave its Reuss-Voigt bounds.
constexpr Real kBoundShare = 0.05;

enum class Definiteness { kIndefinite, kSingular, kDefinite };

// Of the symmetric compliance s: indefinite also when an entry is not finite
// or a diagonal entry not positive.
Definiteness definiteness(const Mat<6>& s) {
  for (int j = 1; j <= 6; ++j) {
    if (!(s(j, j) > 0.0)) return Definiteness::kIndefinite;
    for (int i = 1; i <= 6; ++i)
      if (!std::isfinite(s(i, j))) return Definiteness::kIndefinite;
  }
  Mat<6> scaled{};
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) scaled(i, j) = s(i, j) / std::sqrt(s(i, i)) / std::sqrt(s(j, j));
  Vec<6> eigenvalues{};
  MatrixEigenvalues(scaled.data(), eigenvalues.data(), &kSix);
  if (eigenvalues(1) < -kSingularShare) return Definiteness::kIndefinite;
  return eigenvalues(1) <= kSingularShare ? Definiteness::kSingular : Definiteness::kDefinite;
}

void refuse(std::string_view first, std::string_view name, std::string_view second, std::string_view routine) {
  std::string what(first);
  what.append(name).append(second).append(routine);
  record_error(kError, what);
}

// Whether the phase `name` of compliance s serves the scheme `routine`; an
// incompressible phase only where its stiffness is not formed.
bool phase_usable(const char* routine, std::string_view name, const Mat<6>& s, bool inverted) {
  switch (definiteness(s)) {
    case Definiteness::kDefinite:
      return true;
    case Definiteness::kSingular:
      if (!inverted) return true;
      refuse("Incompressible phase ", name, " in ", routine);
      return false;
    case Definiteness::kIndefinite:
      break;
  }
  refuse("Stiffness of ", name, " not positive definite in ", routine);
  return false;
}

// The phases as given, before the reduction: the fibre's stiffness is formed
// by every scheme of stiffnesses and by the fibre bundle, the matrix's also by
// the porous resin and, standing in for the interphase, by the bundle. An
// interphase with a value that is not a number is checked too, not replaced
// by the matrix.
bool phases_usable(const char* routine, const Real* fiberprops, const Real* matrixprops, Real vint,
                   Real vvoid, const Real* interprops, bool stiffnesses) {
  const bool bundle = vint != 0.0;
  const bool own = own_interphase(interprops) ||
                   (interprops != nullptr && !(std::isfinite(interprops[0]) && std::isfinite(interprops[1])));
  Mat<6> sf0{};
  voigt_compliance(sf0.data(), fiberprops);
  if (!phase_usable(routine, "fiberprops", sf0, stiffnesses || bundle)) return false;
  const bool matrix_inverted = stiffnesses || vvoid != 0.0 || (bundle && !own);
  if (!phase_usable(routine, "matrixprops", isotropic_compliance(matrixprops[0], matrixprops[1]), matrix_inverted))
    return false;
  return !bundle || !own ||
         phase_usable(routine, "interprops", isotropic_compliance(interprops[0], interprops[1]), true);
}

Real largest_entry(const Mat<6>& m) {
  Real largest = 0.0;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) largest = std::max(largest, std::abs(m(i, j)));
  return largest;
}

Mat<6> compliance_average(const SchemeStart& s) { return s.sm + s.vfi * (s.sf - s.sm); }

// The orthotropic compliance of the grouped constants eng (9).
Mat<6> compliance_of(const Real* eng) {
  Mat<6> s{};
  for (int k = 1; k <= 6; ++k) s(k, k) = 1.0 / eng[k - 1];
  s(2, 3) = s(3, 2) = -eng[6] / eng[1];
  s(1, 3) = s(3, 1) = -eng[7] / eng[0];
  s(1, 2) = s(2, 1) = -eng[8] / eng[0];
  return s;
}

bool is_stiffness(const Real* eng) {
  for (int k = 0; k < 6; ++k)
    if (!(eng[k] > 0.0 && eng[k] <= kHuge)) return false;
  for (int k = 6; k < 9; ++k)
    if (!std::isfinite(eng[k])) return false;
  return definiteness(compliance_of(eng)) != Definiteness::kIndefinite;
}

// Each modulus within kBoundShare of its Reuss and Voigt values.
bool within_bounds(const Real* eng, const SchemeStart& s) {
  const Mat<6> reuss = compliance_average(s), voigt = inv(s.cm + s.vfi * (s.cf - s.cm));
  for (int k = 1; k <= 6; ++k) {
    const Real r = 1.0 / reuss(k, k), v = 1.0 / voigt(k, k);
    const Real low = std::min(r, v) * (1.0 - kBoundShare), high = std::max(r, v) * (1.0 + kBoundShare);
    if (!(eng[k - 1] >= low && eng[k - 1] <= high)) return false;
  }
  return true;
}

}  // namespace

std::optional<SchemeStart> start_scheme(const char* routine, const Real* fiberprops, const Real* matrixprops,
                                        const Real* vf, const Real* vvoid, const Real* vint,
                                        const Real* interprops, const Int* voidtype,
                                        const Real* yzratio, PhaseForm form) {
  const Real ci = opt(vint, 0.0), cv = opt(vvoid, 0.0);
  if (!PhaseFractionsUsable(routine, *vf, ci, cv)) return std::nullopt;
  const bool stiffnesses = form == PhaseForm::kStiffness;
  if (!phases_usable(routine, fiberprops, matrixprops, ci, cv, interprops, stiffnesses)) return std::nullopt;
  SchemeStart s{};
  GetPhaseReduction(s.sf.data(), s.sm.data(), fiberprops, matrixprops, vf, vvoid, vint, interprops,
                    voidtype);
  if (all_zero(s.sf) && all_zero(s.sm)) return std::nullopt;
  s.vfi = *vf + ci;  // the fibre bundle, fibre plus interphase, is the inclusion
  s.vmi = 1.0 - s.vfi;
  s.stiffnesses = stiffnesses;
  if (stiffnesses) {
    s.cf = inv(s.sf);
    s.cm = inv(s.sm);
  }
  s.num = -s.sm(1, 2) / s.sm(1, 1);
  s.ryz = opt(yzratio, 1.0);
  s.like_phases = largest_entry(s.sf - s.sm) <= kLikeShare * largest_entry(s.sm);
  return s;
}

bool one_material(Real* eng, const SchemeStart& s) {
  if (s.like_phases) engineering_constants(eng, compliance_average(s));
  return s.like_phases;
}

bool finish_scheme(const char* routine, Real* eng, int nresult, const SchemeStart& s, const SchemeResult& r) {
  engineering_constants(eng, r.compliance);
  std::string what;
  if (r.failed || !is_stiffness(eng))
    what.append("No stiffness from ").append(routine).append(" for these phases");
  else if (s.stiffnesses && !within_bounds(eng, s))
    what.append("Result of ").append(routine).append(" more than 5% outside the Reuss-Voigt bounds");
  if (what.empty()) return true;
  std::fill(eng, eng + nresult, 0.0);
  record_error(kError, what);
  return false;
}

Mat<6> cylinder_eshelby(Real ryz, Real num) {
  Mat<6> e{};
  const Int shape = kEllipticCylinder;
  GetEshelbyTensor(e.data(), &shape, &ryz, &num, nullptr);
  return e;
}

Mat<6> host_cylinder_eshelby(Real ryz, const Mat<6>& host) {
  Mat<6> e{};
  const Int shape = kCylinderInTransverseHost;
  const Real no_nu = 0.0;
  GetEshelbyTensor(e.data(), &shape, &ryz, &no_nu, host.data());
  return e;
}

Mat<6> concentration(const Mat<6>& eshelby, const Mat<6>& cinc, const Mat<6>& cm, Real vinc, const Int* atype) {
  Mat<6> a{};
  strain_concentration(a.data(), eshelby.data(), cinc.data(), cm.data(), &vinc, atype);
  return a;
}

}  // namespace qw::micro
