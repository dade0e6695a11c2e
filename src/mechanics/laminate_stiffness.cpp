/*
 * Forms the laminate stiffness matrices A, B and D, each ply's off-axis in-plane stiffness Qbar
 * times differences of powers of its top and bottom heights, and derives quantities from them: the
 * 6 x 6 ABD, the reduced bending stiffness D - B A^-1 B, sub-laminate matrices, an effective plate
 * stiffness, the V matrix of ply angles, engineering constants from ABD and a dominant fibre
 * angle. thickness_integrals is the shared kernel, reached through thickness_integral for one
 * matrix or abd_matrices for all three. PlyZWalk gives the ply heights and is advanced with next()
 * once per ply. Most routines first check the plies with plies_fit and return zeros when they are
 * refused.
 */
#include "mechanics/laminate_stiffness.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/orthotropic_stiffness.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

// z^p by repeated products, so p 0 gives 1 and odd powers keep the sign: power(-2, 3) = -8, which
// makes the B terms of plies below z = 0 negative.
Real power(Real z, int p) {
  Real r = 1.0;
  for (int k = 0; k < p; ++k) r *= z;
  return r;
}

// x := factor * sum over the plies of Qbar_k (z_top^p - z_bot^p), for p = 1, 2
// and 3 at once (x[p - 1] when not null): each ply's Qbar is computed once.
void thickness_integrals(Real* const x[3], const Real* plyelastic, const Real* plyorientation,
                         const Real* plythickness, Int nplies) {
  // The factors 1, 1/2 and 1/3 turn the sums of z^p differences into integrals of Qbar z^(p-1): a
  // ply from -1 to 1 adds 2 Qbar to A, 0 to B and 2/3 Qbar to D.
  static constexpr Real kFactor[3] = {1.0, 0.5, 0.3333333333333333};
  // Only the requested outputs are zeroed; null slots are skipped in every later loop.
  for (int p = 0; p < 3; ++p)
    if (x[p]) std::fill_n(x[p], 9, 0.0);
  Mat<3> qbar;
  PlyZWalk z(plythickness, nplies);
  for (Int k = 1; k <= nplies; ++k, z.next()) {
    // The ply's Qbar as GetNyeOffAxisSC gives it, inline.
    put_offaxis_plane_stress_stiffness(qbar.data(), &plyelastic[9 * (k - 1)], plyorientation[k - 1]);
    const Real ztop = z.top(), zbot = z.bottom();
    for (int p = 0; p < 3; ++p) {
      if (!x[p]) continue;
      // Slot p (0-based) accumulates ztop^(p+1) - zbot^(p+1); its factor is applied once after the
      // ply loop rather than per ply.
      const Real dz = power(ztop, p + 1) - power(zbot, p + 1);
      const auto X = mat(x[p], 3, 3);
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) X(i, j) += qbar(i, j) * dz;
    }
  }
  for (int p = 0; p < 3; ++p)
    if (x[p])
      for (int i = 0; i < 9; ++i) x[p][i] *= kFactor[p];
}

// A (p 1), B (2) or D (3) of the routine's ply stack; a zero matrix when a
// ply thickness is refused.
void thickness_integral(Real* x, int p, const Real* plyelastic, const Real* plyorientation,
                        const Real* plythickness, Int nplies, const char* routine) {
  if (!plies_fit(plyorientation, plythickness, 1, nplies)) {
    std::fill_n(x, 9, 0.0);
    return;
  }
  // p 1, 2 or 3 puts x in the slot of A, B or D; the other slots stay null, so only that integral
  // is formed.
  Real* const xs[3] = {p == 1 ? x : nullptr, p == 2 ? x : nullptr, p == 3 ? x : nullptr};
  thickness_integrals(xs, plyelastic, plyorientation, plythickness, nplies);
}

}  // namespace

void GetAMatrix(Real* a, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                const Int* nplies) {
  thickness_integral(a, 1, plyelastic, plyorientation, plythickness, *nplies, "GetAMatrix");
}

void GetBMatrix(Real* b, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                const Int* nplies) {
  thickness_integral(b, 2, plyelastic, plyorientation, plythickness, *nplies, "GetBMatrix");
}

void GetDMatrix(Real* d, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                const Int* nplies) {
  thickness_integral(d, 3, plyelastic, plyorientation, plythickness, *nplies, "GetDMatrix");
}

void abd_matrices(Real* a, Real* b, Real* d, const Real* plyelastic, const Real* plyorientation,
                  const Real* plythickness, const Int* nplies) {
  Real* const xs[3] = {a, b, d};
  thickness_integrals(xs, plyelastic, plyorientation, plythickness, *nplies);
}

// A sits top left and D bottom right, and B fills both off-diagonal blocks, so ABD is symmetric
// whenever A, B and D are.
void GetABDMatrix(Real* abd, const Real* a, const Real* b, const Real* d) {
  const auto A = mat(a, 3, 3), B = mat(b, 3, 3), D = mat(d, 3, 3);
  auto X = mat(abd, 6, 6);
  for (Int j = 1; j <= 3; ++j) {
    for (Int i = 1; i <= 3; ++i) {
      X(i, j) = A(i, j);
      X(i, j + 3) = B(i, j);
      X(i + 3, j) = B(i, j);
      X(i + 3, j + 3) = D(i, j);
    }
  }
}

void GetReducedBendingStiffness(Real* dred, const Real* a, const Real* b, const Real* d) {
  // An infinite stiffness in A inverts to a plausible 0.
  if (!finite_inputs({{a, 9, "a"}, {b, 9, "b"}, {d, 9, "d"}}, "GetReducedBendingStiffness")) {
    std::fill_n(dred, 9, 0.0);
    return;
  }
  // dred = D - B A^-1 B: B times A^-1, then that product times B, subtracted from D.
  const Int three = 3;
  Mat<3> ainv, bainv, coupling;
  InvertMatrix(a, ainv.data(), three);
  MatrixProduct(b, ainv.data(), bainv.data(), &three, &three, &three);
  MatrixProduct(bainv.data(), b, coupling.data(), &three, &three, &three);
  (Mat<3>::from(d) - coupling).to(dred);
}

void GetSubLaminateXMatrix(Real* xsub, const char* slflag, const Real* plyelastic, const Real* plyorientation,
                           const Real* plythickness, const Int* sublamstack, const Int* nplies,
                           TextLen slflag_len) {
  std::fill_n(xsub, 9, 0.0);
  const Int first = sublamstack[0], last = sublamstack[1];
  // sublamstack is an inclusive 1-based ply range: {2, 4} in a five-ply stack gives n = 3,
  // starting at the second ply's constants, angle and thickness.
  if (first < 1 || last > *nplies || first > last) {
    record_error(kError, "Unsupported sublaminate in GetSubLaminateXMatrix");
    return;
  }
  if (!plies_fit(plyorientation, plythickness, first, last)) return;
  const Int n = last - first + 1;
  const Real* elastic = plyelastic + 9 * static_cast<std::ptrdiff_t>(first - 1);
  const Real* angles = plyorientation + (first - 1);
  const Real* thick = plythickness + (first - 1);
  // Only the first character of slflag counts, and it must be upper-case A, B or D; any other or
  // an empty flag leaves xsub zero.
  switch (slflag_len > 0 ? slflag[0] : ' ') {
    case 'A': GetAMatrix(xsub, elastic, angles, thick, &n); break;
    case 'B': GetBMatrix(xsub, elastic, angles, thick, &n); break;
    case 'D': GetDMatrix(xsub, elastic, angles, thick, &n); break;
    default: break;
  }
}

Real GetEffectivePlateStiffness(const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                                const Int* nplies) {
  if (!plies_fit(plyorientation, plythickness, 1, *nplies, 0,
                 Thickness::kPositiveTotal))
    return 0.0;
  Mat<3> D;
  GetDMatrix(D.data(), plyelastic, plyorientation, plythickness, nplies);
  // For an isotropic plate, D12 = nu D and D66 = (1 - nu) D / 2, so alpha = 1 and the result is D
  // itself.
  const Real alpha = (D(1, 2) + 2.0 * D(3, 3)) / std::sqrt(D(1, 1) * D(2, 2));
  return std::sqrt(0.5 * (1.0 + alpha) * D(1, 1) * D(2, 2));
}

void GetVMatrix(Real* v, const Real* plyorientation, const Real* plythickness, const Int* nplies) {
  // Rows 1 and 2 take cos of 2 and 4 times the ply angle, rows 3 and 4 sin; column c weighs the
  // plies by top^c - bottom^c and scales by 1, 2 or 4 over h^c, so a single ply from -h/2 to h/2
  // gives g, 0, g in columns 1 to 3.
  static constexpr Real kAmplitude[3] = {1.0, 2.0, 4.0};
  static constexpr Real kFrequency[4] = {2.0, 4.0, 2.0, 4.0};
  const Int n = *nplies;
  if (!plies_fit(plyorientation, plythickness, 1, n, 0, Thickness::kPositiveTotal)) {
    std::fill_n(v, 12, 0.0);
    return;
  }
  Real h = 0.0;
  for (Int k = 0; k < n; ++k) h += plythickness[k];
  auto V = mat(v, 4, 3);
  for (int c = 1; c <= 3; ++c) {
    for (int r = 1; r <= 4; ++r) {
      Real sum = 0.0;
      PlyZWalk z(plythickness, n);
      for (Int k = 1; k <= n; ++k, z.next()) {
        const Real arg = kFrequency[r - 1] * plyorientation[k - 1];
        const Real g = r <= 2 ? std::cos(arg) : std::sin(arg);
        sum += g * (power(z.top(), c) - power(z.bottom(), c));
      }
      V(r, c) = kAmplitude[c - 1] / power(h, c) * sum;
    }
  }
}

void GetEngConstsFromABDMatrix(Real* eng, const Real* abd, const Real* h, const Logical* tcflag) {
  std::fill_n(eng, 8, 0.0);
  if (!laminate_thickness_fits(*h, "h")) return;
  const Real t = *h, t3 = t * t * t;
  const auto X = mat(abd, 6, 6);
  // With tcflag the constants come from the diagonal of ABD alone, without inversion, and the two
  // Poisson ratios eng[3] and eng[7] stay 0.
  if (truth(tcflag, false)) {
    for (Int i = 1; i <= 3; ++i) {
      eng[i - 1] = X(i, i) / t;
      eng[i + 3] = 12.0 * X(i + 3, i + 3) / t3;
    }
    return;
  }
  const Int six = 6;
  Mat<6> S;
  // Otherwise they come from the compliance S = ABD^-1: moduli 1/(t S_ii) in eng[0..2], bending
  // moduli 12/(t^3 S_ii) in eng[4..6].
  InvertMatrix(abd, S.data(), six);
  for (Int i = 1; i <= 3; ++i) {
    eng[i - 1] = 1.0 / (t * S(i, i));
    eng[i + 3] = 12.0 / (t3 * S(i + 3, i + 3));
  }
  eng[3] = -S(1, 2) / S(1, 1);
  eng[7] = -S(4, 5) / S(4, 4);
}

Real GetDecoupAngle(const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                    const Int* nplies) {
  const Int n = *nplies;
  if (n < 1) {
    record_error(kError, "Unsupported number of plies in GetDecoupAngle");
    return 0.0;
  }
  if (!plies_fit(plyorientation, plythickness, 1, n, 0, Thickness::kPositiveTotal)) return 0.0;
  // The weights decide by comparisons, which a NaN modulus passes in silence.
  if (!finite_inputs({{plyelastic, 9 * Long{n}, "plyelastic"}}, "GetDecoupAngle")) return 0.0;
  const auto theta = vec(plyorientation, n);
  // A single ply's direction is its own angle, returned before any modulus is read.
  if (n == 1) return theta(1);
  const auto elastic = mat(plyelastic, 9, n);
  Real h = 0.0;
  for (Int k = 1; k <= n; ++k) h += plythickness[k - 1];

  // Distinct fibre directions met so far and their weights.
  std::vector<Real> angles{theta(1)};
  // emax is the larger modulus of the first ply only; it scales the weights of every later ply,
  // while the first ply's weight is its thickness share times |E1 - E2| / min(E1, E2).
  const Real e1first = elastic(1, 1), e2first = elastic(2, 1);
  const Real emax = std::max(e1first, e2first);
  std::vector<Real> weights{plythickness[0] / h * std::abs(e1first - e2first) / std::min(e1first, e2first)};
  for (Int k = 2; k <= n; ++k) {
    const Real t = theta(k);
    std::size_t g = 0;
    while (g < angles.size()) {
      const Real phi = angles[g];
      // Angles equal, or differing by exactly 90 or 180 degrees, join one group kept under the
      // first angle met: 0, 90 and -90 share the group of 0, while 45 and 45.0001 stay apart.
      if (t == phi || t == phi + 90.0 || t == phi - 90.0 || t == phi + 180.0 || t == phi - 180.0) break;
      ++g;
    }
    if (g == angles.size()) {
      angles.push_back(t);
      weights.push_back(0.0);
    }
    const Real e1 = elastic(1, k), e2 = elastic(2, k);
    const Real share = plythickness[k - 1] / h;
    // A ply adds share * (larger - smaller) / smaller * larger / emax: a ply of share 0.5 with E1
    // 140 and E2 10, emax 140, adds 0.5 * 13 * 1 = 6.5.
    weights[g] += e1 >= e2 ? share * (e1 - e2) / e2 * e1 / emax : share * (e2 - e1) / e1 * e2 / emax;
  }
  // Equal weights keep the group met first, so the earlier fibre direction wins.
  const auto best = std::max_element(weights.begin(), weights.end());  // the first of equal weights
  return angles[static_cast<std::size_t>(best - weights.begin())];
}

}  // namespace qw
