#include "mechanics/insitu_strengths.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/small_matrix.hpp"

namespace qw {

namespace {

constexpr Real kThickTransverse = 1.5839191966013624;  // 1.12 sqrt(2)
constexpr Real kThickShear = 1.4142135623730951;       // sqrt(2)

// The larger of the two; an undefined thin-ply value stays undefined.
Real larger_of(Real thin, Real thick) { return thin < thick ? thick : thin; }

}  // namespace

// A fixed thickness limit would be a length of one unit system, and at it a
// thicker ply would come out stronger. The thin-ply strength falls as
// 1/sqrt(t) towards the constant thick-ply one, so the larger of the two at
// every thickness switches where they meet, whatever the units; tlim is
// accepted and not read.
void InSituLaRC04(Real* ys, const Real* elastic, const Real* gxc, const Real* xt22, const Real* x12, const Real* t,
                  const Real* /*tlim*/) {
  const auto el = vec(elastic, 4);
  const auto g = vec(gxc, 2);
  const auto out = vec(ys, 2);
  const Real e11 = el(1), e22 = el(2), nu12 = el(3), g12 = el(4);
  const Real lambda22 = 2.0 * (1.0 / e22 - nu12 * nu12 / e11);
  const Real lambda44 = 1.0 / g12;
  out(1) = larger_of(std::sqrt(8.0 * g(1) / (kPi * *t * lambda22)), kThickTransverse * *xt22);
  out(2) = larger_of(std::sqrt(8.0 * g(2) / (kPi * *t * lambda44)), kThickShear * *x12);
}

void InSituPuckPS(Real* xc, const Real* xc11, const Real* xc22, const Real* x12, const Real* theta, const Real* gp) {
  const Real pnlc = gp ? gp[1] : 0.2;
  const Real pntc = gp ? gp[3] : 0.15;
  const Real angle = *theta * kDeg2Rad;
  const Real c2 = std::cos(2.0 * angle), s2 = std::sin(2.0 * angle);
  Real fibre = 0.0;
  if (*theta != 90.0) {
    fibre = 2.0 * *xc11 / (1.0 + c2);  // xc11 / cos^2(theta)
    if (*theta == 0.0) {
      *xc = fibre;
      return;
    }
  }
  const Real ra = *xc22 / (1.0 + pntc) * 0.5;
  const Real tauc = *x12 * std::sqrt(1.0 + 2.0 * pntc);
  const Real tan_theta = (1.0 - c2) / s2;
  Real matrix;
  if (ra / tauc >= tan_theta) {  // mode B: the compressive sigma2 = -xc (1 - c2)/2 adds friction
    const Real friction = pnlc * (1.0 - c2);
    matrix = 2.0 * *x12 / (std::sqrt(s2 * s2 + friction * friction) - friction);
  } else {  // mode C
    const Real k = *xc22 / (2.0 * (1.0 + pntc) * *x12);
    matrix = 2.0 * tan_theta * *xc22 / ((k * k + tan_theta * tan_theta) * s2);
  }
  *xc = *theta == 90.0 ? matrix : std::min(matrix, fibre);
}

void InSituChangLessard(Real* ys, const Real* xt22, const Real* ilss, const Real* tratio, const Real* dtmin_d,
                        const Real* atod) {
  const Vec<4> a = atod ? Vec<4>::from(atod) : Vec<4>{{1.3, 0.7, 0.0, 1.0}};
  const auto out = vec(ys, 2);
  const Real delta = *dtmin_d * kDeg2Rad;
  const Real log_ratio = std::log(*tratio);
  out(1) = *xt22 * (1.0 + a(1) * std::sin(delta) / std::exp(a(2) * log_ratio));
  out(2) = *ilss * (1.0 + a(3) * std::sin(delta) / std::exp(a(4) * log_ratio));
}

}  // namespace qw
