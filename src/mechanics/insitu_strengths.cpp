#include "mechanics/insitu_strengths.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"

namespace qw {

namespace {

constexpr Real kThickTransverse = 1.5839191966013624;  // 1.12 sqrt(2)
constexpr Real kThickShear = 1.4142135623730951;       // sqrt(2)

// The larger of the two; an undefined thin-ply value stays undefined.
Real larger_of(Real thin, Real thick) { return thin < thick ? thick : thin; }

// Records the refusal "<what> in <routine>." of an input out of the model's range.
void refuse(std::string_view what, std::string_view routine) {
  record_error(kError, what, " in " + std::string(routine) + ".");
}

// The first entry of elastic = (E11, E22, nu12, G12) or gxc = (GIc, GIIc)
// that the thin-ply formulas cannot take, as "<what> <name>(<i>)"; empty when
// none.
std::string larc04_range_fault(const VecView<const Real>& el, const VecView<const Real>& g) {
  for (const Int i : {1, 2, 4})
    if (!(el(i) > 0.0)) return "Modulus not positive: elastic(" + std::to_string(i) + ")";
  if (!(1.0 / el(2) - el(3) * el(3) / el(1) > 0.0)) return "Compliance 1/E22 - nu12^2/E11 not positive";
  for (const Int i : {1, 2})
    if (g(i) < 0.0) return "Negative toughness gxc(" + std::to_string(i) + ")";
  return {};
}

}  // namespace

// A fixed thickness limit would be a length of one unit system, and at it a
// thicker ply would come out stronger. The thin-ply strength falls as
// 1/sqrt(t) towards the constant thick-ply one, so the larger of the two at
// every thickness switches where they meet, whatever the units; tlim is
// accepted and not read.
void InSituLaRC04(Real* ys, const Real* elastic, const Real* gxc, const Real* xt22, const Real* x12, const Real* t,
                  const Real* /*tlim*/) {
  constexpr std::string_view routine = "InSituLaRC04";
  const auto el = vec(elastic, 4);
  const auto g = vec(gxc, 2);
  const auto out = vec(ys, 2);
  out(1) = out(2) = 0.0;
  // The larger of two values would pass over one that is not a number.
  if (!finite_inputs({{elastic, 4, "elastic"}, {gxc, 2, "gxc"}, {xt22, 1, "xt22"}, {x12, 1, "x12"}, {t, 1, "t"}},
                     routine))
    return;
  if (!(*t > 0.0)) return refuse("Ply thickness t not positive", routine);
  if (const std::string fault = larc04_range_fault(el, g); !fault.empty()) return refuse(fault, routine);
  if (*xt22 < 0.0) return refuse("Negative strength xt22", routine);
  if (*x12 < 0.0) return refuse("Negative strength x12", routine);
  const Real e11 = el(1), e22 = el(2), nu12 = el(3), g12 = el(4);
  const Real lambda22 = 2.0 * (1.0 / e22 - nu12 * nu12 / e11);
  const Real lambda44 = 1.0 / g12;
  out(1) = larger_of(std::sqrt(8.0 * g(1) / (kPi * *t * lambda22)), kThickTransverse * *xt22);
  out(2) = larger_of(std::sqrt(8.0 * g(2) / (kPi * *t * lambda44)), kThickShear * *x12);
}

void InSituPuckPS(Real* xc, const Real* xc11, const Real* xc22, const Real* x12, const Real* theta, const Real* gp) {
  *xc = 0.0;
  // The smaller of two strengths would pass over one that is not a number.
  if (!finite_inputs({{xc11, 1, "xc11"}, {xc22, 1, "xc22"}, {x12, 1, "x12"}, {theta, 1, "theta"},
                      {gp ? gp + 1 : nullptr, 1, "gp(2)"}, {gp ? gp + 3 : nullptr, 1, "gp(4)"}},
                     "InSituPuckPS"))
    return;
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
  constexpr std::string_view routine = "InSituChangLessard";
  const auto out = vec(ys, 2);
  out(1) = out(2) = 0.0;
  // An infinite ratio would take the raise away as a finite number.
  if (!finite_inputs({{xt22, 1, "xt22"}, {ilss, 1, "ilss"}, {tratio, 1, "tratio"}, {dtmin_d, 1, "dtmin_d"},
                      {atod, 4, "atod"}},
                     routine))
    return;
  if (!(*tratio > 0.0)) return refuse("Thickness ratio tratio not positive", routine);
  const Vec<4> a = atod ? Vec<4>::from(atod) : Vec<4>{{1.3, 0.7, 0.0, 1.0}};
  const Real delta = *dtmin_d * kDeg2Rad;
  const Real log_ratio = std::log(*tratio);
  out(1) = *xt22 * (1.0 + a(1) * std::sin(delta) / std::exp(a(2) * log_ratio));
  out(2) = *ilss * (1.0 + a(3) * std::sin(delta) / std::exp(a(4) * log_ratio));
}

}  // namespace qw
