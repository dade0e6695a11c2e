/*
 * Moves stress, strain and strain increment from an element's reduced vectors into the
 * six-component 3D state, and brings the 3D stress and tangent back. The two dispatchers choose
 * the hex, plane-strain/axisymmetric or plane-stress routine by component count. Position tables
 * fix which 3D slot each element component takes: scatter writes into a zeroed 3D vector, and
 * gather reads back both stress and tangent. Plane stress alone does more on the way back: unless
 * tangent3d(3,3) is 0, it condenses the tangent and rebuilds the in-plane stress through the 3D
 * compliance.
 */
#include "elements/element_conversion.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

constexpr Int kNTens3D = 6;

// 3D positions of the element components: plane strain, axisymmetric
// (axes 2 and 3 exchanged, so the element's shear is the 3D 13 shear) and
// plane stress.
constexpr std::array<Int, 4> kPlaneStrain = {1, 2, 3, 4};
// Axisymmetric example: the element's hoop value, its third, lands in 3D slot 2, and its shear
// lands in slot 5, the 13 shear.
constexpr std::array<Int, 4> kAxial = {1, 3, 2, 5};
// Plane stress leaves slots 3, 5 and 6 (33, 13, 23) to the transverse vector.
constexpr std::array<Int, 3> kPlaneStress = {1, 2, 4};

template <std::size_t N>
void scatter(const Real* elem, Real* full, const std::array<Int, N>& pos) {
  // Zeroing all six first leaves at 0 every slot that pos does not name.
  for (Int k = 0; k < kNTens3D; ++k) full[k] = 0.0;
  for (std::size_t i = 0; i < N; ++i) full[pos[i] - 1] = elem[i];
}

// elem = full(pos) and tangent = tangent3d(pos, pos).
template <std::size_t N>
void gather(Real* elem, Real* tangent, const Real* full, const Real* tangent3d,
            const std::array<Int, N>& pos) {
  const auto C = mat(tangent3d, kNTens3D, kNTens3D);
  auto T = mat(tangent, static_cast<Int>(N), static_cast<Int>(N));
  for (std::size_t i = 0; i < N; ++i) {
    elem[i] = full[pos[i] - 1];
    // Rows and columns are taken at the same positions, so for plane stress T(3, 3) is C(4, 4),
    // the 12 shear term.
    for (std::size_t j = 0; j < N; ++j) T(i + 1, j + 1) = C(pos[i], pos[j]);
  }
}

void copy(const Real* src, Real* dst, Int n) {
  for (Int k = 0; k < n; ++k) dst[k] = src[k];
}

}  // namespace

void Get3DInputFromElem(Real* stress3d, Real* strain3d, Real* dstrain3d, const Real* stress_nye,
                        const Real* strain_nye, const Real* dstrain_nye, const Int* ncomp,
                        const Real* transverse, const Int* itnsflag, const Int* itshrflag,
                        const Logical* isaxial) {
  static constexpr Real kNoTransverse[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  // tv is never null, so the plane-stress branch is steered by the two flags alone, both 0 by
  // default.
  const Real* tv = transverse ? transverse : kNoTransverse;
  const Int tns = opt(itnsflag, 0), tshr = opt(itshrflag, 0);
  const Logical axial = truth(isaxial, false) ? 1 : 0;
  switch (*ncomp) {
    case 3:
      Get3DStressFromPlaneStress(stress_nye, strain_nye, dstrain_nye, tv, stress3d, strain3d, dstrain3d,
                                 &tns, &tshr);
      break;
    case 4:
      Get3DStressFromPlaneStrain(stress_nye, strain_nye, dstrain_nye, stress3d, strain3d, dstrain3d, &axial);
      break;
    case 6:
      Get3DStressFromHex(stress_nye, strain_nye, dstrain_nye, stress3d, strain3d, dstrain3d);
      break;
    default:
      break;
  }
}

void Get3DStressFromHex(const Real* stress, const Real* stran, const Real* dstran, Real* stress3d,
                        Real* stran3d, Real* dstran3d) {
  copy(stress, stress3d, kNTens3D);
  copy(stran, stran3d, kNTens3D);
  copy(dstran, dstran3d, kNTens3D);
}

void Get3DStressFromPlaneStrain(const Real* stress, const Real* stran, const Real* dstran,
                                Real* stress3d, Real* stran3d, Real* dstran3d, const Logical* isaxial) {
  // The same table serves gather in GetPlaneStrainOutputFrom3D, so a round trip returns each
  // element component to its place.
  const auto& pos = truth(isaxial, false) ? kAxial : kPlaneStrain;
  scatter(stress, stress3d, pos);
  scatter(stran, stran3d, pos);
  scatter(dstran, dstran3d, pos);
}

void Get3DStressFromPlaneStress(const Real* stress, const Real* stran, const Real* dstran,
                                const Real* transverse, Real* stress3d, Real* stran3d,
                                Real* dstran3d, const Int* itnsflag, const Int* itshrflag) {
  scatter(stress, stress3d, kPlaneStress);
  scatter(stran, stran3d, kPlaneStress);
  scatter(dstran, dstran3d, kPlaneStress);
  // Transverse values overwrite zeros that scatter has just written, so they must come after it.
  if (transverse == nullptr) return;
  const auto tv = vec(transverse, 6);
  if (opt(itnsflag, 0) != 0) {
    // itnsflag fills s33 from tv(6) and e33 from tv(3); dstran3d keeps 0 there.
    stress3d[2] = tv(6);
    stran3d[2] = tv(3);
  }
  if (opt(itshrflag, 0) != 0) {
    // itshrflag fills 3D slots 5 and 6 (13 and 23) with s13 and s23 and with the strains g13 and
    // g23.
    stress3d[4] = tv(4);
    stress3d[5] = tv(5);
    stran3d[4] = tv(1);
    stran3d[5] = tv(2);
  }
}

void GetElemOutputFrom3D(Real* stresselem, Real* tangentelem, const Real* stress3d,
                         const Real* tangent3d, const Int* n, const Logical* isaxial) {
  const Logical axial = truth(isaxial, false) ? 1 : 0;
  switch (*n) {
    case 3: GetPlaneStressOutputFrom3D(stresselem, tangentelem, stress3d, tangent3d); break;
    case 4: GetPlaneStrainOutputFrom3D(stresselem, tangentelem, stress3d, tangent3d, &axial); break;
    case 6: GetHexOutputFrom3D(stresselem, tangentelem, stress3d, tangent3d); break;
    default: break;
  }
}

void GetHexOutputFrom3D(Real* stresshex, Real* tangenthex, const Real* stress3d, const Real* tangent3d) {
  copy(stress3d, stresshex, kNTens3D);
  // All 36 tangent entries are copied in their stored order.
  copy(tangent3d, tangenthex, kNTens3D * kNTens3D);
}

void GetPlaneStrainOutputFrom3D(Real* stresspl, Real* tangentpl, const Real* stress3d,
                                const Real* tangent3d, const Logical* isaxial) {
  // Exchanging axes 2 and 3 only permutes components, so the transformed
  // state is a selection of the 3D one.
  gather(stresspl, tangentpl, stress3d, tangent3d, truth(isaxial, false) ? kAxial : kPlaneStrain);
}

void GetPlaneStressOutputFrom3D(Real* stressps, Real* tangentps, const Real* stress3d,
                                const Real* tangent3d) {
  // An infinite stiffness entry would be inverted to a zero compliance, its
  // limit, and leave a finite plane-stress response.
  if (!finite_inputs({{tangent3d, kNTens3D * kNTens3D, "tangent3d"}}, "GetPlaneStressOutputFrom3D")) {
    // Any non-finite tangent entry gives zero stress and a zero 3 x 3 tangent.
    std::fill_n(stressps, 3, 0.0);
    std::fill_n(tangentps, 9, 0.0);
    return;
  }
  const auto C = mat(tangent3d, kNTens3D, kNTens3D);
  if (C(3, 3) == 0.0) {
    gather(stressps, tangentps, stress3d, tangent3d, kPlaneStress);
    return;
  }
  // In-plane strains of the 3D state, then the condensed plane-stress response.
  std::array<Real, 36> compliance{};
  // The 6 x 6 compliance maps the full 3D stress to strains; eps keeps the 11, 22 and 12 rows, so
  // out-of-plane stress still contributes through the coupling terms.
  InvertMatrix(tangent3d, compliance.data(), kNTens3D);
  const auto S = mat(compliance.data(), kNTens3D, kNTens3D);
  std::array<Real, 3> eps{};
  for (std::size_t i = 0; i < 3; ++i) {
    for (Int k = 1; k <= kNTens3D; ++k) eps[i] += S(kPlaneStress[i], k) * stress3d[k - 1];
  }
  // tangentps is filled from tangent3d, and the returned stress is that tangent times eps, not the
  // 3D stress entries themselves.
  GetReducedNyeStiffnessMatrix(tangentps, tangent3d, nullptr);
  const auto Q = mat(tangentps, 3, 3);
  for (Int i = 1; i <= 3; ++i) {
    stressps[i - 1] = 0.0;
    for (Int j = 1; j <= 3; ++j) stressps[i - 1] += Q(i, j) * eps[j - 1];
  }
}

Real GetPlaneStressEpsZZ(const Real* e33, const Real* nu31, const Real* nu32, const Real* s11,
                         const Real* s22) {
  // An infinite e33 would give its limit, a strain of 0.
  if (!finite_inputs({{e33, 1, "e33"}, {nu31, 1, "nu31"}, {nu32, 1, "nu32"}, {s11, 1, "s11"}, {s22, 1, "s22"}},
                     "GetPlaneStressEpsZZ"))
    return 0.0;
  // Example e33 = 10, nu31 = nu32 = 0.2, s11 = s22 = 5: -0.02 x 5 - 0.02 x 5 = -0.2.
  return -(*nu31 / *e33) * *s11 - (*nu32 / *e33) * *s22;
}

}  // namespace qw
