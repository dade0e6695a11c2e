#include "mechanics/laminate_effective_stiffness.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

constexpr Int kSix = 6;

// Voigt indices of the in-plane (11, 22, 12) and out-of-plane (33, 23, 13) groups.
constexpr Int kInPlane[3] = {1, 2, 6};
constexpr Int kOutOfPlane[3] = {3, 4, 5};

View<const Real, 3> layers(const Real* c, Int nvols) { return View<const Real, 3>(c, 6, 6, nvols); }

void weighted_sum(Real* w, const Real* volratios, const Real* c, Int nvols) {
  std::fill_n(w, 36, 0.0);
  for (Int k = 0; k < nvols; ++k)
    for (int i = 0; i < 36; ++i) w[i] += volratios[k] * c[36 * static_cast<std::ptrdiff_t>(k) + i];
}

// The upper-triangle entries T of the in-plane/through-thickness and the
// transverse-shear groups, mirrored: T + T^T - diag(T).
void assemble_symmetric(Real* result, const Mat<6>& T) {
  Mat<6> X;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) X(i, j) = i <= j ? T(i, j) : T(j, i);
  X.to(result);
}

// The transverse-shear entries (44, 45, 55) from the averaged shear
// compliances; delta(k) is the determinant of layer k's shear block.
void shear_entries(Mat<6>& T, const Real* v, const View<const Real, 3>& C, const std::vector<Real>& delta,
                   Int nvols) {
  Real s44 = 0.0, s45 = 0.0, s55 = 0.0, den = 0.0;
  for (Int k = 1; k <= nvols; ++k) {
    const Real w = v[k - 1] / delta[k - 1];
    s44 += w * C(4, 4, k);
    s45 += w * C(4, 5, k);
    s55 += w * C(5, 5, k);
    for (Int l = 1; l <= nvols; ++l)
      den += v[k - 1] * v[l - 1] * (C(5, 5, k) * C(4, 4, l) - C(5, 4, k) * C(4, 5, l)) / (delta[k - 1] * delta[l - 1]);
  }
  T(4, 4) = s44 / den;
  T(4, 5) = s45 / den;
  T(5, 5) = s55 / den;
}

// A^-1 of a 3 x 3 matrix by its adjugate (a zero determinant divides by zero).
Mat<3> inverse3(const Mat<3>& A) {
  Mat<3> R;
  R(1, 1) = A(2, 2) * A(3, 3) - A(2, 3) * A(3, 2);
  R(1, 2) = A(1, 3) * A(3, 2) - A(1, 2) * A(3, 3);
  R(1, 3) = A(1, 2) * A(2, 3) - A(1, 3) * A(2, 2);
  R(2, 1) = A(2, 3) * A(3, 1) - A(2, 1) * A(3, 3);
  R(2, 2) = A(1, 1) * A(3, 3) - A(1, 3) * A(3, 1);
  R(2, 3) = A(1, 3) * A(2, 1) - A(1, 1) * A(2, 3);
  R(3, 1) = A(2, 1) * A(3, 2) - A(2, 2) * A(3, 1);
  R(3, 2) = A(1, 2) * A(3, 1) - A(1, 1) * A(3, 2);
  R(3, 3) = A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1);
  const Real det = A(1, 1) * R(1, 1) + A(1, 2) * R(2, 1) + A(1, 3) * R(3, 1);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) R(i, j) /= det;
  return R;
}

// Block (rows, columns) of a layer, each from {in-plane, out-of-plane}.
Mat<3> block(const View<const Real, 3>& C, Int k, const Int* rows, const Int* cols) {
  Mat<3> B;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) B(i, j) = C(rows[i - 1], cols[j - 1], k);
  return B;
}

// The layered rules divide by each layer's C33, its shear-block determinant
// and pivots of its out-of-plane block: no layers, a zero (empty) layer or a
// value that is not a number leaves a result that is not finite. Such a
// result is recorded and zeroed.
void refuse_unless_finite(Real* result, Int nvols, const char* routine) {
  if (nvols >= 1 && std::all_of(result, result + 36, [](Real x) { return std::isfinite(x); })) return;
  std::fill_n(result, 36, 0.0);
  record_error(kError, std::string("No layers, or a zero or NaN layer, in ") + routine);
}

// The layered rules pass an infinite entry through reciprocals and entries
// they do not use to a plausible finite result (1/C33 = 0, a shear
// determinant of -inf): their inputs must be finite. Records the first that
// is not and zeroes the result.
bool layers_finite(Real* result, const Real* volratios, const Real* c, Int nvols, const char* routine) {
  if (finite_inputs({{volratios, nvols, "volratios"}, {c, 36 * Long{nvols}, "rotatedstiffnessmatrices"}}, routine))
    return true;
  std::fill_n(result, 36, 0.0);
  return false;
}

}  // namespace

void GetVoigtEffectiveStiffness(Real* cvoigt, const Real* volratios, const Real* rotatedstiffnessmatrices,
                                const Int* nvols) {
  weighted_sum(cvoigt, volratios, rotatedstiffnessmatrices, std::max<Int>(*nvols, 0));
}

void GetReussEffectiveStiffness(Real* creuss, const Real* volratios, const Real* rotatedstiffnessmatrices,
                                const Int* nvols) {
  const Int n = std::max<Int>(*nvols, 0);
  // An infinite stiffness inverts to a plausible 0.
  if (!finite_inputs({{volratios, n, "volratios"}, {rotatedstiffnessmatrices, 36 * Long{n}, "rotatedstiffnessmatrices"}},
                     "GetReussEffectiveStiffness")) {
    std::fill_n(creuss, 36, 0.0);
    return;
  }
  Mat<6> compliance, layer;
  for (Int k = 0; k < n; ++k) {
    InvertMatrix(rotatedstiffnessmatrices + 36 * static_cast<std::ptrdiff_t>(k), layer.data(), kSix);
    compliance += volratios[k] * layer;
  }
  InvertMatrix(compliance.data(), creuss, kSix);
}

void GetChouEffectiveStiffness(Real* chou, const Real* volratios, const Real* rotatedstiffnessmatrices,
                               const Int* nvols) {
  const Int n = std::max<Int>(*nvols, 0);
  if (!layers_finite(chou, volratios, rotatedstiffnessmatrices, n, "GetChouEffectiveStiffness")) return;
  const auto C = layers(rotatedstiffnessmatrices, n);
  const Real* v = volratios;
  Mat<6> W, T;
  weighted_sum(W.data(), v, rotatedstiffnessmatrices, n);

  std::vector<Real> delta(n);
  Real lambda = 0.0;
  const Int two = 2;
  for (Int k = 1; k <= n; ++k) {
    const Mat<2> shear{{C(4, 4, k), C(5, 4, k), C(4, 5, k), C(5, 5, k)}};
    LUFactDeterminant(&delta[k - 1], shear.data(), &two);
    lambda += v[k - 1] / C(3, 3, k);
  }
  static constexpr Int kNormalGroup[4] = {1, 2, 3, 6};
  for (int a = 0; a < 4; ++a) {
    for (int b = a; b < 4; ++b) {
      const Int i = kNormalGroup[a], j = kNormalGroup[b];
      Real mu = 0.0;
      for (Int l = 1; l <= n; ++l) mu += v[l - 1] * C(3, j, l) / C(3, 3, l);
      Real value = W(i, j);
      for (Int k = 1; k <= n; ++k) {
        const Real dk = C(3, 3, k) * lambda;
        value += -v[k - 1] * C(i, 3, k) * C(3, j, k) / C(3, 3, k) + v[k - 1] * C(i, 3, k) * mu / dk;
      }
      T(i, j) = value;
    }
  }
  shear_entries(T, v, C, delta, n);
  assemble_symmetric(chou, T);
  refuse_unless_finite(chou, n, "GetChouEffectiveStiffness");
}

void GetSunEffectiveStiffness(Real* csun, const Real* volratios, const Real* rotatedstiffnessmatrices,
                              const Int* nvols) {
  const Int n = std::max<Int>(*nvols, 0);
  if (!layers_finite(csun, volratios, rotatedstiffnessmatrices, n, "GetSunEffectiveStiffness")) return;
  const auto C = layers(rotatedstiffnessmatrices, n);
  const Real* v = volratios;
  Mat<6> W, T;
  weighted_sum(W.data(), v, rotatedstiffnessmatrices, n);

  std::vector<Real> delta(n);
  Real compliance33 = 0.0;
  for (Int k = 1; k <= n; ++k) {
    delta[k - 1] = C(4, 4, k) * C(5, 5, k) - C(4, 5, k) * C(4, 5, k);
    compliance33 += v[k - 1] / C(3, 3, k);
  }
  const Real c33 = 1.0 / compliance33;
  T(3, 3) = c33;
  // Through-thickness coupling, then the in-plane entries, each corrected by
  // the layers above the first relative to it.
  for (Int i : kInPlane) {
    Real value = W(i, 3);
    for (Int k = 2; k <= n; ++k) value += (C(3, 3, k) - c33) * v[k - 1] * (C(i, 3, 1) - C(i, 3, k)) / C(3, 3, k);
    T(std::min(i, Int{3}), std::max(i, Int{3})) = value;
  }
  for (int a = 0; a < 3; ++a) {
    for (int b = a; b < 3; ++b) {
      const Int i = kInPlane[a], j = kInPlane[b];
      const Real ci3 = T(std::min(i, Int{3}), std::max(i, Int{3}));
      Real value = W(i, j);
      for (Int k = 2; k <= n; ++k) value += (C(i, 3, k) - ci3) * v[k - 1] * (C(j, 3, 1) - C(j, 3, k)) / C(3, 3, k);
      T(i, j) = value;
    }
  }
  shear_entries(T, v, C, delta, n);
  assemble_symmetric(csun, T);
  refuse_unless_finite(csun, n, "GetSunEffectiveStiffness");
}

void GetHenryEffectiveStiffness(Real* chenry, const Real* volratios, const Real* rotatedstiffnessmatrices,
                                const Int* nvols) {
  const Int n = std::max<Int>(*nvols, 0);
  if (!layers_finite(chenry, volratios, rotatedstiffnessmatrices, n, "GetHenryEffectiveStiffness")) return;
  const auto C = layers(rotatedstiffnessmatrices, n);
  Mat<3> s_mean, x_mean, p_mean, ii_mean;
  for (Int k = 1; k <= n; ++k) {
    const Real v = volratios[k - 1];
    const Mat<3> s = inverse3(block(C, k, kOutOfPlane, kOutOfPlane));
    const Mat<3> coi = block(C, k, kOutOfPlane, kInPlane), cio = block(C, k, kInPlane, kOutOfPlane);
    const Mat<3> x = -(s * coi);
    const Mat<3> p = cio * s, cx = cio * x, cii = block(C, k, kInPlane, kInPlane);
    s_mean += v * s;
    x_mean += v * x;
    p_mean += v * p;
    ii_mean += v * (cii + cx);
  }
  const Mat<3> coo = inverse3(s_mean);
  const Mat<3> coi = -(coo * x_mean);
  const Mat<3> cio = p_mean * coo, pcoi = p_mean * coi;

  auto X = mat(chenry, 6, 6);
  for (Int b = 1; b <= 3; ++b) {
    for (Int a = 1; a <= 3; ++a) {
      const Int i = kInPlane[a - 1], o = kOutOfPlane[a - 1], j = kInPlane[b - 1], q = kOutOfPlane[b - 1];
      X(o, q) = coo(a, b);
      X(o, j) = coi(a, b);
      X(i, q) = cio(a, b);
      X(i, j) = ii_mean(a, b) + pcoi(a, b);
    }
  }
  refuse_unless_finite(chenry, n, "GetHenryEffectiveStiffness");
}

}  // namespace qw
