// A, B and D of a laminate (GetAMatrix, GetBMatrix, GetDMatrix: three calls)
// natively against a hand-written loop of the same physics (one pass over the
// plies, the off-axis reduced stiffness written out), in ns per ply.
// Built and run by bench/bench_native.sh.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "agreement.hpp"
#include "interleaved.hpp"
#include "core/native.hpp"
#include "mechanics/laminate_stiffness.hpp"

namespace {

using qw::Int;
using qw::Real;

// A, B, D in one pass, Qbar from the invariant-free closed form.
void hand_abd(Real* a, Real* b, Real* d, const Real* elastic, const Real* angles, const Real* thick, Int n) {
  std::fill_n(a, 9, 0.0);
  std::fill_n(b, 9, 0.0);
  std::fill_n(d, 9, 0.0);
  Real h = 0.0;
  for (Int k = 0; k < n; ++k) h += thick[k];
  Real zbot = -0.5 * h;
  for (Int k = 0; k < n; ++k) {
    const Real* p = elastic + 9 * k;
    const Real e1 = p[0], e2 = p[1], nu12 = p[3], g12 = p[6];
    const Real q = 1.0 - nu12 * nu12 * e2 / e1;
    const Real q11 = e1 / q, q12 = nu12 * e2 / q, q22 = e2 / q, q66 = g12;
    const Real th = angles[k] * qw::kDeg2Rad, c = std::cos(th), s = std::sin(th);
    const Real c2 = c * c, s2 = s * s, cs = c * s;
    const Real qb11 = q11 * c2 * c2 + 2.0 * (q12 + 2.0 * q66) * s2 * c2 + q22 * s2 * s2;
    const Real qb22 = q11 * s2 * s2 + 2.0 * (q12 + 2.0 * q66) * s2 * c2 + q22 * c2 * c2;
    const Real qb12 = (q11 + q22 - 4.0 * q66) * s2 * c2 + q12 * (s2 * s2 + c2 * c2);
    const Real qb66 = (q11 + q22 - 2.0 * q12 - 2.0 * q66) * s2 * c2 + q66 * (s2 * s2 + c2 * c2);
    const Real qb16 = (q11 - q12 - 2.0 * q66) * c2 * cs - (q22 - q12 - 2.0 * q66) * s2 * cs;
    const Real qb26 = (q11 - q12 - 2.0 * q66) * s2 * cs - (q22 - q12 - 2.0 * q66) * c2 * cs;
    const Real qb[9] = {qb11, qb12, qb16, qb12, qb22, qb26, qb16, qb26, qb66};
    const Real ztop = zbot + thick[k];
    const Real d1 = ztop - zbot, d2 = ztop * ztop - zbot * zbot, d3 = ztop * ztop * ztop - zbot * zbot * zbot;
    for (int i = 0; i < 9; ++i) {
      a[i] += qb[i] * d1;
      b[i] += qb[i] * d2;
      d[i] += qb[i] * d3;
    }
    zbot = ztop;
  }
  for (int i = 0; i < 9; ++i) {
    b[i] *= 0.5;
    d[i] /= 3.0;
  }
}

}  // namespace

int main() {
  const Real ply[9] = {140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3};
  const Real goal = 3.0, tolerance = 1e-12;
  bool all_met = true, all_agree = true;
  std::printf("A, B and D natively (three calls) against one hand-written pass, ns per ply:\n");
  for (Int n : {8, 32, 128, 512}) {
    std::vector<Real> elastic(9 * n), angles(n), thick(n, 0.125);
    for (Int k = 0; k < n; ++k) {
      std::copy_n(ply, 9, elastic.begin() + 9 * k);
      angles[k] = (k * 37) % 180 - 90.0;  // a spread of angles
    }
    Real a[9], b[9], d[9], ha[9], hb[9], hd[9];
    auto ours = [&] {
      qw::GetAMatrix(a, elastic.data(), angles.data(), thick.data(), &n);
      qw::GetBMatrix(b, elastic.data(), angles.data(), thick.data(), &n);
      qw::GetDMatrix(d, elastic.data(), angles.data(), thick.data(), &n);
      asm volatile("" ::: "memory");
    };
    auto hand = [&] {
      hand_abd(ha, hb, hd, elastic.data(), angles.data(), thick.data(), n);
      asm volatile("" ::: "memory");
    };
    const auto [best_ours, best_hand] = best_of_each(std::max(1, 20000 / n), 200, ours, hand);
    // Each matrix against the size of its terms: A and D by their largest
    // entry, B (a difference of the plies' first moments, which may cancel) by
    // that of A times half the thickness. Sums of up to 512 plies, a few ulp
    // each: far below the tolerance.
    const Real h = 0.125 * n;
    Real scale_a = 0.0, scale_d = 0.0;
    for (int i = 0; i < 9; ++i) {
      scale_a = std::max(scale_a, std::abs(ha[i]));
      scale_d = std::max(scale_d, std::abs(hd[i]));
    }
    const Real gap[3] = {largest_gap(a, ha, 9, scale_a), largest_gap(b, hb, 9, 0.5 * h * scale_a),
                         largest_gap(d, hd, 9, scale_d)};
    const bool agree = gap[0] <= tolerance && gap[1] <= tolerance && gap[2] <= tolerance;  // false for NaN
    all_agree = all_agree && agree;
    const double ratio = best_ours / best_hand;
    all_met = all_met && ratio <= goal;
    std::printf("  %4d plies: ours %6.1f, hand-written %6.1f, ratio %.2f (A, B, D agree to %.0e, %.0e, %.0e%s)\n",
                n, best_ours / n, best_hand / n, ratio, gap[0], gap[1], gap[2], agree ? "" : ": DIFFERENT");
  }
  std::printf("A, B and D per ply: goal %.1f: %s; results agree within %.0e: %s\n", goal, all_met ? "met" : "not met",
              tolerance, all_agree ? "yes" : "NO");
  return all_agree ? 0 : 1;
}
