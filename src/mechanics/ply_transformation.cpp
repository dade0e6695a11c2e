/*
 * Builds in-plane ply transformations in Nye order and uses them to turn a ply's on-axis stiffness
 * or compliance off axis, or to carry any 6 x 6 stiffness or compliance into another orthonormal
 * base. The off-axis routine fills a transformation, then forms T^T X T through the local
 * congruence helper. The base routine builds its own Voigt stress transformation from the
 * direction cosines, applies m X m^T and switches notation before and after.
 */
#include "mechanics/ply_transformation.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/orthotropic_stiffness.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/arithmetic_forms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

// y := a^T x a for square n x n matrices.
void congruence(Real* y, const Real* a, const Real* x, Int n) {
  // The fixed 36-entry buffers hold at most a 6 x 6 matrix, so n must not exceed 6.
  std::array<Real, 36> at{}, atx{};
  MatrixTranspose(a, at.data(), &n, &n);
  MatrixProduct(at.data(), x, atx.data(), &n, &n, &n);
  MatrixProduct(atx.data(), a, y, &n, &n, &n);
}

}  // namespace

void GetNyeTransformationMatrix(Real* t, const Real* rangle, const Int* tdim, const Int* ttype,
                                const Int* tflag) {
  const Int n = *tdim;
  // Zeroing comes first, so each early return below leaves a zero matrix; for n <= 0 nothing is
  // written.
  if (n > 0) std::fill_n(t, static_cast<std::ptrdiff_t>(n) * n, 0.0);
  if (n != 3 && n != 6) {
    record_error(kError, "Unsupported dimension in GetNyeTransformationMatrix");
    return;
  }
  if (*ttype != 0 && *ttype != 1)
    record_error(kError, "False input for TType in GetNyeTransformationMatrix");
  const Real g = *ttype == 0 ? 1.0 : -1.0;  // the inverse negates the sine
  const Real c = std::cos(*rangle), s = std::sin(*rangle);
  // l is the in-plane shear row: 3 in the 3 x 3 form, 4 (s12) in the Nye 6 x 6 form, where rows 5
  // and 6 hold the two transverse shears, which turn like a vector.
  const Int l = n == 3 ? 3 : 4;

  auto T = mat(t, n, n);
  T(1, 1) = c * c;
  T(1, 2) = s * s;
  T(2, 1) = s * s;
  T(2, 2) = c * c;
  if (n == 6) {
    T(3, 3) = 1.0;
    T(5, 5) = c;
    T(5, 6) = g * s;
    T(6, 5) = -g * s;
    T(6, 6) = c;
  }
  // The stress and strain forms differ by where the factor 2 of the shear goes.
  Real to_shear, from_shear;
  switch (*tflag) {
    case 0: to_shear = 2.0; from_shear = 1.0; break;
    case 1: to_shear = 1.0; from_shear = 2.0; break;
    default:
      record_error(kError, "False input for TFlag in GetNyeTransformationMatrix");
      return;
  }
  // At 45 degrees forward in the stress form, c s = 0.5, so T(1, l) = 1, T(l, 1) = -0.5 and T(l,
  // l) = 0.
  T(l, l) = c * c - s * s;
  T(1, l) = to_shear * g * c * s;
  T(2, l) = -to_shear * g * c * s;
  T(l, 1) = -from_shear * g * c * s;
  T(l, 2) = from_shear * g * c * s;
}

void GetNyeOffAxisSC(Real* scoff, const Real* dangle, const Real* props, const Int* ntens,
                     const Int* scflag) {
  const Int n = *ntens;
  if (n > 0) std::fill_n(scoff, static_cast<std::ptrdiff_t>(n) * n, 0.0);
  if (n != 3 && n != 6) {
    record_error(kError, "Unsupported dimension in GetNyeStiffnessMatrixOff");
    return;
  }
  // The 3 x 3 plane-stress stiffness has its own routine; the 3 x 3 compliance still goes through
  // the transformation below.
  if (n == 3 && *scflag == 1) return put_offaxis_plane_stress_stiffness(scoff, props, *dangle);
  std::array<Real, 36> onaxis{}, t{};
  if (*scflag != 0)
    GetNyeStiffnessMatrix(onaxis.data(), props, &n, nullptr);
  else
    GetNyeComplianceMatrix(onaxis.data(), props, &n, nullptr);
  // The angle arrives in degrees, while the transformation takes radians.
  const Real rangle = *dangle * kDeg2Rad;
  const Int forward = 0;
  // scflag is passed as tflag, which pairs compliance with the stress form (0) and stiffness with
  // the strain form (1).
  GetNyeTransformationMatrix(t.data(), &rangle, &n, &forward, scflag);
  // Another scflag is no transformation form: the error is recorded above and
  // the result stays zero.
  if (*scflag != 0 && *scflag != 1) return;
  congruence(scoff, t.data(), onaxis.data(), n);
}

void GetArbitraryBaseSC(Real* scbase, const Real* sc, const Real* base, const Int* scflag,
                        const Int* ntflag) {
  const Int six = 6;
  const Mat<3> D = transpose(Mat<3>::from(base));  // the columns of base are the new axes

  // Stress transformation in Voigt order for D.
  Mat<6> T;
  for (Int I = 1; I <= 6; ++I) {
    const Int i = kVoigtPair[I - 1][0], j = kVoigtPair[I - 1][1];
    for (Int J = 1; J <= 6; ++J) {
      const Int k = kVoigtPair[J - 1][0], l = kVoigtPair[J - 1][1];
      // Shear columns add both orderings of the index pair, because one shear stress stands for
      // two tensor entries.
      T(I, J) = k == l ? D(i, k) * D(j, k) : D(i, k) * D(j, l) + D(i, l) * D(j, k);
    }
  }
  // Stiffness transforms with the stress transformation T, compliance with the
  // engineering-strain transformation T^-T, so that the two stay inverse.
  Mat<6> m;
  if (*scflag != 0) {
    m = T;
  } else {
    Mat<6> tinv;
    InvertMatrix(T.data(), tinv.data(), six);
    m = transpose(tinv);
  }

  Mat<6> x, y, mx;
  const Int to_voigt = 1, to_cyclic = 2;
  switch (*ntflag) {
    // The input is brought into Voigt order before the transformation and is returned after it
    // with the matching flip back into its own notation.
    case 1: FlipVoigtNyeNotation(x.data(), sc, &six); break;
    case 2: FlipVoigtCyclicNotation(x.data(), sc, &six, &to_voigt); break;
    default: x = Mat<6>::from(sc);
  }
  const Mat<6> mt = transpose(m);
  MatrixProduct(m.data(), x.data(), mx.data(), &six, &six, &six);
  MatrixProduct(mx.data(), mt.data(), y.data(), &six, &six, &six);
  switch (*ntflag) {
    case 1: FlipVoigtNyeNotation(scbase, y.data(), &six); break;
    case 2: FlipVoigtCyclicNotation(scbase, y.data(), &six, &to_cyclic); break;
    default: y.to(scbase);
  }
}

}  // namespace qw
