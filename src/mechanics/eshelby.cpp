// Eshelby tensors, strain concentration tensors and phase averages.
#include "mechanics/eshelby.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "mechanics/micromechanics_matrix.hpp"
#include "mechanics/volume_fractions.hpp"

namespace qw {

using namespace micro;

namespace {

// Fills only the normal 3 x 3 block and the three shear diagonals; every other entry keeps the
// zero it was given. With nu = 0.2: diag = 6/12 = 0.5, off = 0 and shear = 6/12 = 0.5.
void sphere(Mat<6>& et, Real nu) {
  const Real diag = (7.0 - 5.0 * nu) / (15.0 * (1.0 - nu));
  const Real off = (5.0 * nu - 1.0) / (15.0 * (1.0 - nu));
  const Real shear = 2.0 * (4.0 - 5.0 * nu) / (15.0 * (1.0 - nu));
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) et(i, j) = (i == j) ? diag : off;
    et(i + 3, i + 3) = shear;
  }
}

// Infinitely long along axis 1; a = semi-axis along 2 over semi-axis along 3.
void elliptic_cylinder(Mat<6>& et, Real a, Real nu) {
  // Row 1 is never written, so it stays zero. At a = 1 (a circular section) entries 5,5 and 6,6
  // are both 0.5.
  const Real k = 1.0 / (2.0 * (1.0 - nu));
  const Real q = 1.0 - 2.0 * nu;
  const Real a1 = 1.0 + a;
  const Real a1sq = a1 * a1;
  et(2, 1) = 2.0 * k * nu / a1;
  et(3, 1) = 2.0 * k * nu * a / a1;
  et(2, 2) = k * ((1.0 + 2.0 * a) / a1sq + q / a1);
  et(3, 3) = k * ((a * a + 2.0 * a) / a1sq + q * a / a1);
  et(2, 3) = k * (1.0 / a1sq - q / a1);
  et(3, 2) = k * (a * a / a1sq - q * a / a1);
  et(4, 4) = 2.0 * k * ((1.0 + a * a) / (2.0 * a1sq) + q / 2.0);
  et(5, 5) = a / a1;
  et(6, 6) = 1.0 / a1;
}

// Long axis 1 of aspect ratio a > 1 (not finite for a <= 1).
void prolate_spheroid(Mat<6>& et, Real a, Real nu) {
  const Real k = 1.0 / (2.0 * (1.0 - nu));
  const Real q = 1.0 - 2.0 * nu;
  const Real a2 = a * a;
  const Real d = a2 - 1.0;
  // When a is at or below 1, d is at or below 0, so this pow and sqrt give no finite value.
  const Real g = a * std::pow(d, -1.5) * (a * std::sqrt(d) - std::log(a + std::sqrt(d)));
  const Real c4 = 1.0 / (4.0 * (1.0 - nu));
  et(1, 1) = k * (q + (3.0 * a2 - 1.0) / d - (q + 3.0 * a2 / d) * g);
  et(2, 2) = et(3, 3) = 3.0 * a2 / (8.0 * (1.0 - nu) * d) + (q - 9.0 / (4.0 * d)) * g * c4;
  et(2, 3) = et(3, 2) = (a2 / (2.0 * d) - (q + 3.0 / (4.0 * d)) * g) * c4;
  et(2, 1) = et(3, 1) = -k * a2 / d + (3.0 * a2 / d - q) * g * c4;
  et(1, 2) = et(1, 3) = k * (-(q + 1.0 / d) + (q + 3.0 / (2.0 * d)) * g);
  et(4, 4) = k * (a2 / (2.0 * d) + (q - 3.0 / (4.0 * d)) * g);
  et(5, 5) = et(6, 6) = k * (q - (a2 + 1.0) / d - 0.5 * (q - 3.0 * (a2 + 1.0) / d) * g);
}

// Flat oblate spheroid, short axis 3, a = short over long semi-axis, first order in a.
void penny(Mat<6>& et, Real a, Real nu) {
  // At a = 0 only the axis-3 rows remain: 3,3, 4,4 and 5,5 become 1, and 3,1 and 3,2 become nu/(1
  // - nu).
  const Real m = 1.0 - nu;
  et(1, 1) = et(2, 2) = kPi * (13.0 - 8.0 * nu) * a / (32.0 * m);
  et(1, 2) = et(2, 1) = kPi * (8.0 * nu - 1.0) * a / (32.0 * m);
  et(1, 3) = et(2, 3) = kPi * (2.0 * nu - 1.0) * a / (8.0 * m);
  et(3, 1) = et(3, 2) = nu / m * (1.0 - kPi * (4.0 * nu + 1.0) * a / (8.0 * nu));
  et(3, 3) = 1.0 - kPi * (1.0 - 2.0 * nu) * a / (4.0 * m);
  et(4, 4) = et(5, 5) = 1.0 + kPi * (nu - 2.0) * a / (4.0 * m);
  et(6, 6) = kPi * (7.0 - 8.0 * nu) * a / (16.0 * m);
}

// Circular cylinder along axis 1 in a transversely isotropic host c.
void cylinder_in_host(Mat<6>& et, Real a, const Mat<6>& c) {
  // Reads only C12, C22 and C23 of the host; entries 5,5 and 6,6 depend on a alone.
  const Real c12 = c(1, 2), c22 = c(2, 2), c23 = c(2, 3);
  et(2, 1) = et(3, 1) = c12 / (2.0 * c22);
  et(2, 2) = et(3, 3) = (5.0 * c22 + c23) / (8.0 * c22);
  et(2, 3) = et(3, 2) = (3.0 * c23 - c22) / (8.0 * c22);
  et(4, 4) = (3.0 * c22 - c23) / (4.0 * c22);
  et(5, 5) = a / (1.0 + a);
  et(6, 6) = 1.0 / (1.0 + a);
}

}  // namespace

// Starts from a zero tensor. An unknown incltype, or a host stiffness that is null or all zero,
// records a severe error and returns zeros.
void GetEshelbyTensor(Real* et, const Int* incltype, const Real* inclratio, const Real* nu_m,
                      const Real* c_m) {
  Mat<6> e{};
  const Real a = *inclratio;
  switch (*incltype) {
    case kSphere: sphere(e, *nu_m); break;
    case kEllipticCylinder: elliptic_cylinder(e, a, *nu_m); break;
    case kProlateSpheroid: prolate_spheroid(e, a, *nu_m); break;
    case kPennyShape: penny(e, a, *nu_m); break;
    case kCylinderInTransverseHost:
      if (c_m == nullptr || all_zero(Mat<6>::from(c_m))) {
        record_error(kSevere, "Illegal host stiffness matrix in GetEshelbyTensor.");
        break;
      }
      cylinder_in_host(e, a, Mat<6>::from(c_m));
      break;
    default: record_error(kSevere, "Unknown kind of Eshelby tensor request."); break;
  }
  e.to(et);
}

void GetStrainConcentrationTensor(Real* a, const Real* et, const Real* cinc, const Real* cm,
                                  const Real* vinc, const Int* atype) {
  // An infinite entry inverts to a plausible 0.
  if (!finite_inputs({{et, 36, "et"}, {cinc, 36, "cinc"}, {cm, 36, "cm"}}, "GetStrainConcentrationTensor")) {
    // A non-finite input returns a zero tensor without calling strain_concentration.
    Mat<6>{}.to(a);
    return;
  }
  strain_concentration(a, et, cinc, cm, vinc, atype);
}

void micro::strain_concentration(Real* a, const Real* et, const Real* cinc, const Real* cm, const Real* vinc,
                                 const Int* atype) {
  const Int kind = opt(atype, 0);
  // Zeros are written first, so each early return below leaves a as zeros.
  Mat<6> result{};
  result.to(a);
  if (kind < 0 || kind > 5) {
    record_error(kError, "Unknown AType. Please check your input");
    return;
  }
  if (!FractionsUsable("GetStrainConcentrationTensor", {{"vinc", *vinc}})) return;
  const Real c = *vinc;
  const Mat<6> I = Mat<6>::identity();
  const Mat<6> E = Mat<6>::from(et), Ci = Mat<6>::from(cinc), Cm = Mat<6>::from(cm);
  const Mat<6> Sm = inv(Cm);
  // The dilute tensor. The inverse Mori-Tanaka form swaps the phases' roles, using inv(Ci) and (Cm
  // - Ci).
  const Mat<6> dilute = inv(I + E * Sm * (Ci - Cm));
  const auto mori_tanaka = [&] { return dilute * inv((1.0 - c) * I + c * dilute); };
  const auto inverse_mori_tanaka = [&] {
    const Mat<6> b = I + E * inv(Ci) * (Cm - Ci);
    return b * inv((1.0 - c) * I + c * b);
  };
  switch (kind) {
    case 0: result = dilute; break;
    case 1:
    // With c = 0 the Mori-Tanaka tensor is the dilute one; with c = 1 it is the identity.
    case 3: result = mori_tanaka(); break;
    case 2: result = inverse_mori_tanaka(); break;
    case 4: result = inv(I + (1.0 - c) * E * Sm * (Ci - Cm)); break;
    case 5: result = LielensInterpolation(mori_tanaka(), inverse_mori_tanaka(), c); break;
  }
  result.to(a);
}

Mat<6> micro::LielensInterpolation(const Mat<6>& mori_tanaka, const Mat<6>& inverse, Real c) {
  // The weight f runs from 0 at c = 0 (pure Mori-Tanaka) to 1 at c = 1 (pure inverse), e.g. f =
  // 0.375 at c = 0.5. The two estimates are mixed as compliance-like inverses, not averaged
  // directly.
  const Real f = (c + c * c) / 2.0;
  return inv((1.0 - f) * inv(mori_tanaka) + f * inv(inverse));
}

void GetAverageSCFromDualEquation(Real* sc, const Real* bainc, const Real* scinc, const Real* scm,
                                  const Real* vinc) {
  if (!FractionsUsable("GetAverageSCFromDualEquation", {{"vinc", *vinc}})) {
    Mat<6>{}.to(sc);
    return;
  }
  // The result is Sm + c (Sinc - Sm) Binc: at c = 0 it is the matrix compliance.
  const Real c = *vinc;
  const Mat<6> Sm = Mat<6>::from(scm);
  (Sm + c * ((Mat<6>::from(scinc) - Sm) * Mat<6>::from(bainc))).to(sc);
}

}  // namespace qw
