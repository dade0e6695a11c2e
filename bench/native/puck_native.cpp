// Puck's action-plane criterion with the stepwise plane scan (MCrckPuck,
// gsflag 0) natively against a hand-written scan of the same physics: the
// planes 0, dx, 2 dx, ... up to pi, the tractions and the exposure written
// out, the highest exposure kept.
// Built and run by bench/bench_native.sh.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "agreement.hpp"
#include "interleaved.hpp"
#include "failure/matrix_action_plane.hpp"

namespace {

using qw::Int;
using qw::Real;

struct Ply {
  Real s22, s33, s12, s13, s23, yt, yc, sl;
};

Real hand_scan(const Ply& p, Real step_deg) {
  const Real pparat = 0.3, pparac = 0.2, pperpt = 0.15, pperpc = 0.15;
  const Real ra = 0.5 * p.yc / (1.0 + pperpc), rpar = p.sl;
  const Real dx = step_deg * qw::kDeg2Rad;
  Real best = 0.0;
  for (Real theta = 0.0; theta <= std::numbers::pi; theta += dx) {
    const Real c = std::cos(theta), s = std::sin(theta);
    const Real sn = p.s33 * c * c + p.s22 * s * s - 2.0 * p.s23 * s * c;
    const Real tnl = c * p.s13 - s * p.s12;
    const Real tnt = (c * c - s * s) * p.s23 + (p.s33 - p.s22) * s * c;
    const Real tnl2 = tnl * tnl, tnt2 = tnt * tnt, shear2 = tnl2 + tnt2;
    const Real shear = tnt2 / (ra * ra) + tnl2 / (rpar * rpar);
    Real f;
    if (sn < 0.0) {
      const Real ps = shear2 > 0.0 ? (pparac * tnl2 / rpar + pperpc * tnt2 / ra) * sn / shear2 : 0.0;
      f = std::sqrt(shear + ps * ps) + ps;
    } else {
      const Real pt = shear2 > 0.0 ? (pparat * tnl2 / rpar + pperpt * tnt2 / ra) / shear2 : 0.0;
      const Real normal = (1.0 / p.yt - pt) * sn;
      f = pt * sn + std::sqrt(normal * normal + shear);
    }
    best = std::max(best, f);
  }
  return best;
}

}  // namespace

int main() {
  const Ply ply{-150.0, 20.0, 40.0, 10.0, 15.0, 50.0, 200.0, 80.0};
  // The same planes and the same closed form: the exposures may differ by the
  // rounding of a plane's angle and of a few dozen operations.
  const Real goal = 1.5, tolerance = 1e-12;
  bool all_met = true, all_agree = true;
  std::printf("Puck's stepwise plane scan natively (MCrckPuck, gsflag 0) against a hand-written scan, ns per call:\n");
  for (Real step : {5.0, 1.0}) {
    Real rmc = 0.0, outtheta = -1.0, hand = 0.0;
    const Int gsflag = 0;
    Int tcflag = 0;
    auto ours_call = [&] {
      qw::MCrckPuck(&rmc, &ply.s22, &ply.s33, &ply.s12, &ply.s13, &ply.s23, &ply.yt, &ply.yc, &ply.sl, &outtheta,
                    nullptr, &step, &gsflag, &tcflag);
      asm volatile("" ::: "memory");
    };
    auto hand_call = [&] {
      hand = hand_scan(ply, step);
      asm volatile("" ::: "memory");
    };
    const auto [best_ours, best_hand] = best_of_each(200, 300, ours_call, hand_call);
    const bool agree = largest_gap(&rmc, &hand, 1, hand) <= tolerance;  // false for NaN
    all_agree = all_agree && agree;
    const double ratio = best_ours / best_hand;
    all_met = all_met && ratio <= goal;
    std::printf("  step %3.0f degrees: ours %7.1f, hand-written %7.1f, ratio %.2f (exposures %.17g and %.17g%s)\n",
                step, best_ours, best_hand, ratio, rmc, hand, agree ? "" : ": DIFFERENT");
  }
  std::printf("Puck's stepwise plane scan: goal %.1f: %s; exposures agree within %.0e: %s\n", goal,
              all_met ? "met" : "not met", tolerance, all_agree ? "yes" : "NO");
  return all_agree ? 0 : 1;
}
