#include "mechanics/laminate_effective_stiffness.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

using M3 = std::array<Real, 9>;
using M6 = std::array<Real, 36>;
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

// The upper-triangle entries t of the in-plane/through-thickness and the
// transverse-shear groups, mirrored: T + T^T - diag(T).
void assemble_symmetric(Real* result, const M6& t) {
  const auto T = mat(t.data(), 6, 6);
  auto X = mat(result, 6, 6);
  for (Int j = 1; j <= 6; ++j)
    for (Int i = 1; i <= 6; ++i) X(i, j) = i <= j ? T(i, j) : T(j, i);
}

// The transverse-shear entries (44, 45, 55) from the averaged shear
// compliances; delta(k) is the determinant of layer k's shear block.
void shear_entries(MatView<Real>& T, const Real* v, const View<const Real, 3>& C, const std::vector<Real>& delta,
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

// inv := m^-1 of a 3 x 3 matrix by its adjugate (a zero determinant divides by zero).
M3 inverse3(const M3& m) {
  const auto A = mat(m.data(), 3, 3);
  M3 r{};
  auto R = mat(r.data(), 3, 3);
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
  for (auto& x : r) x /= det;
  return r;
}

M3 product3(const M3& a, const M3& b) {
  const auto A = mat(a.data(), 3, 3), B = mat(b.data(), 3, 3);
  M3 c{};
  auto C = mat(c.data(), 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i)
      for (Int m = 1; m <= 3; ++m) C(i, j) += A(i, m) * B(m, j);
  return c;
}

// Block (rows, columns) of a layer, each from {in-plane, out-of-plane}.
M3 block(const View<const Real, 3>& C, Int k, const Int* rows, const Int* cols) {
  M3 b{};
  auto B = mat(b.data(), 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) B(i, j) = C(rows[i - 1], cols[j - 1], k);
  return b;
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

}  // namespace

void GetVoigtEffectiveStiffness(Real* cvoigt, const Real* volratios, const Real* rotatedstiffnessmatrices,
                                const Int* nvols) {
  weighted_sum(cvoigt, volratios, rotatedstiffnessmatrices, std::max<Int>(*nvols, 0));
}

void GetReussEffectiveStiffness(Real* creuss, const Real* volratios, const Real* rotatedstiffnessmatrices,
                                const Int* nvols) {
  const Int n = std::max<Int>(*nvols, 0);
  M6 compliance{}, layer{};
  for (Int k = 0; k < n; ++k) {
    MatrixInverse(rotatedstiffnessmatrices + 36 * static_cast<std::ptrdiff_t>(k), layer.data(), &kSix);
    for (int i = 0; i < 36; ++i) compliance[i] += volratios[k] * layer[i];
  }
  MatrixInverse(compliance.data(), creuss, &kSix);
}

void GetChouEffectiveStiffness(Real* chou, const Real* volratios, const Real* rotatedstiffnessmatrices,
                               const Int* nvols) {
  const Int n = std::max<Int>(*nvols, 0);
  const auto C = layers(rotatedstiffnessmatrices, n);
  const Real* v = volratios;
  M6 w{}, t{};
  weighted_sum(w.data(), v, rotatedstiffnessmatrices, n);
  const auto W = mat(w.data(), 6, 6);
  auto T = mat(t.data(), 6, 6);

  std::vector<Real> delta(n);
  Real lambda = 0.0;
  const Int two = 2;
  for (Int k = 1; k <= n; ++k) {
    const Real shear[4] = {C(4, 4, k), C(5, 4, k), C(4, 5, k), C(5, 5, k)};
    LUFactDeterminant(&delta[k - 1], shear, &two);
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
  assemble_symmetric(chou, t);
  refuse_unless_finite(chou, n, "GetChouEffectiveStiffness");
}

void GetSunEffectiveStiffness(Real* csun, const Real* volratios, const Real* rotatedstiffnessmatrices,
                              const Int* nvols) {
  const Int n = std::max<Int>(*nvols, 0);
  const auto C = layers(rotatedstiffnessmatrices, n);
  const Real* v = volratios;
  M6 w{}, t{};
  weighted_sum(w.data(), v, rotatedstiffnessmatrices, n);
  const auto W = mat(w.data(), 6, 6);
  auto T = mat(t.data(), 6, 6);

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
  assemble_symmetric(csun, t);
  refuse_unless_finite(csun, n, "GetSunEffectiveStiffness");
}

void GetHenryEffectiveStiffness(Real* chenry, const Real* volratios, const Real* rotatedstiffnessmatrices,
                                const Int* nvols) {
  const Int n = std::max<Int>(*nvols, 0);
  const auto C = layers(rotatedstiffnessmatrices, n);
  M3 s_mean{}, x_mean{}, p_mean{}, ii_mean{};
  for (Int k = 1; k <= n; ++k) {
    const Real v = volratios[k - 1];
    const M3 s = inverse3(block(C, k, kOutOfPlane, kOutOfPlane));
    const M3 coi = block(C, k, kOutOfPlane, kInPlane), cio = block(C, k, kInPlane, kOutOfPlane);
    M3 x = product3(s, coi);
    for (auto& e : x) e = -e;
    const M3 p = product3(cio, s), cx = product3(cio, x), cii = block(C, k, kInPlane, kInPlane);
    for (int i = 0; i < 9; ++i) {
      s_mean[i] += v * s[i];
      x_mean[i] += v * x[i];
      p_mean[i] += v * p[i];
      ii_mean[i] += v * (cii[i] + cx[i]);
    }
  }
  const M3 coo = inverse3(s_mean);
  M3 coi = product3(coo, x_mean);
  for (auto& e : coi) e = -e;
  const M3 cio = product3(p_mean, coo), pcoi = product3(p_mean, coi);

  auto X = mat(chenry, 6, 6);
  const M3& coi_ = coi;
  const M3& ii = ii_mean;
  const auto Coo = mat(coo.data(), 3, 3), Coi = mat(coi_.data(), 3, 3), Cio = mat(cio.data(), 3, 3),
             Ii = mat(ii.data(), 3, 3), Pc = mat(pcoi.data(), 3, 3);
  for (Int b = 1; b <= 3; ++b) {
    for (Int a = 1; a <= 3; ++a) {
      const Int i = kInPlane[a - 1], o = kOutOfPlane[a - 1], j = kInPlane[b - 1], q = kOutOfPlane[b - 1];
      X(o, q) = Coo(a, b);
      X(o, j) = Coi(a, b);
      X(i, q) = Cio(a, b);
      X(i, j) = Ii(a, b) + Pc(a, b);
    }
  }
  refuse_unless_finite(chenry, n, "GetHenryEffectiveStiffness");
}

}  // namespace qw
