#include "delamination/energy_release_rate.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/array_view.hpp"
#include "delamination/input_checks.hpp"
#include "delamination/strip_energy.hpp"
#include "delamination/strip_forces.hpp"
#include "numerics/linalg.hpp"

namespace qw {
namespace {

constexpr Real kPiSquared = kPi * kPi;
constexpr Int kSix = 6, kThree = 3;

// abd with its bending block replaced by D - B^T A^-1 B.
std::array<Real, 36> reduced_abd(const Real* abd_in) {
  std::array<Real, 36> out;
  std::copy_n(abd_in, 36, out.begin());
  const auto K = mat(abd_in, 6, 6);
  std::array<Real, 9> a, ainv;
  auto A = mat(a.data(), 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) A(i, j) = K(i, j);
  InvertMatrix(a.data(), ainv.data(), kThree);
  const auto Ainv = mat(ainv.data(), 3, 3);
  auto R = mat(out.data(), 6, 6);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) {
      Real btab = 0.0;  // (B^T A^-1 B)(i, j); B = K(1:3, 4:6)
      for (Int k = 1; k <= 3; ++k)
        for (Int m = 1; m <= 3; ++m) btab += K(k, 3 + i) * Ainv(k, m) * K(m, 3 + j);
      R(3 + i, 3 + j) = K(3 + i, 3 + j) - btab;
    }
  return out;
}

// One sublaminate evaluation: energy and force per width.
struct SubState {
  Real energy = 0.0, force = 0.0;
  bool buckled = false;  // as the force transfer counts it: its force less compressive than its own share
};

SubState sublaminate(const Real* abdsub, Int k, const Real* dof, Real a, Real b, const Real* forcecases,
                     const Real* buckfactor_in, const Real* r_in) {
  const auto Sub = View<const Real, 3>(abdsub, 2, 6, 6);
  const auto F = mat(forcecases, 3, 6);
  std::array<Real, 36> own;
  std::array<Real, 6> forces;
  for (Int j = 1; j <= 6; ++j) {
    forces[j - 1] = F(k + 1, j);
    for (Int i = 1; i <= 6; ++i) own[(j - 1) * 6 + (i - 1)] = Sub(k, i, j);
  }
  SubState s;
  Logical buckled = 0;
  EnergySublaminat(own.data(), dof, &a, &b, forces.data(), &s.energy, &s.force, &buckled, buckfactor_in, r_in);
  s.buckled = s.force > forces[0];
  return s;
}

// Strip forces and energy increments of one force transfer.
struct Transfer {
  Real nl = 0.0, nr = 0.0, ie1 = 0.0, ie2 = 0.0;
};

Transfer transfer(const Real* abd, const Real* abdsub, const Real* forcecases, Real n1, Real n2, Real width,
                  Real wl, Real wr, Real wdamage, Real e, const Real* r) {
  Transfer t;
  Real nsub1, nsub2, deltadof;
  ForceTransfer(abd, abdsub, forcecases, &n1, &n2, &width, &wl, &wr, &wdamage, &width, &e, &t.nl, &t.nr, &nsub1,
                &nsub2, &deltadof, &t.ie1, &t.ie2, r);
  return t;
}

}  // namespace

void EnergySublaminat(const Real* abd_in, const Real* dof_in, const Real* a_el, const Real* b_el,
                      const Real* forces, Real* energy, Real* nsub, Logical* bstatus, const Real* buckfactor_in,
                      const Real* r_in) {
  // An infinite size or factor leaves a force clamped by the larger-of in silence.
  if (!finite_inputs("EnergySublaminat", {{"forces(1)", forces}, {"a_el", a_el}, {"b_el", b_el}, {"buckfactor_in", buckfactor_in},
                                          {"r_in", r_in}})) {
    *energy = *nsub = 0.0;
    *bstatus = kFalse;
    return;
  }
  const Real buckfactor = opt(buckfactor_in, 1.0), r = opt(r_in, 0.0);
  const Real a = *a_el, b = *b_el, own = forces[0];
  const std::array<Real, 36> abdr = reduced_abd(abd_in);
  const auto K = mat(abdr.data(), 6, 6);
  const Real a11 = K(1, 1);

  // Mean of the simply supported and the clamped long-plate buckling force.
  const Real d11 = K(4, 4), d22 = K(5, 5);
  const Real d3 = K(4, 5) + 2.0 * K(6, 6);
  const Real g = std::sqrt(d11 * d22);
  const Real h = kPiSquared / ((2.0 * b) * (2.0 * b));
  Real nbuck = -0.5 * h * ((2.0 * d3 + 2.0 * g) + (4.53 * g + 2.62 * d11 * b * b / (a * a) + 2.62 * d3));

  // The applied state scaled until the sublaminate's force reaches nbuck.
  std::array<Real, 6> epsb;
  for (int i = 0; i < 6; ++i) epsb[i] = dof_in[i] * nbuck / own;
  if (buckfactor != 1.0) {
    epsb[0] *= buckfactor;
    nbuck = a11 * epsb[0];
  }

  const Real area = 4.0 * a * b;
  *nsub = std::max(nbuck, own);
  if (own > nbuck) {
    LinearElasticEnergy(dof_in, abdr.data(), &area, energy, &kSix);
    *bstatus = kFalse;
    return;
  }
  *bstatus = 1;
  Real ebuck;
  LinearElasticEnergy(epsb.data(), abdr.data(), &area, &ebuck, &kSix);
  const Real beyond = dof_in[0] - epsb[0];  // strain past the buckling strain
  *nsub = nbuck + r * a11 * beyond;
  *energy = ebuck + area * beyond * (nbuck + 0.5 * r * a11 * beyond);
}

void EnergyReleaseRate(const Real* dof, const Real* abd, const Real* abdsub, const Real* a, const Real* b,
                       const Real* width, const Real* length, const Real* areaclean, const Real* forcecases,
                       Real* gx, Real* gy, Real* gy_left, Real* gy_right, const Real* e_in, const Real* da_in,
                       const Real* db_in, const Real* buckfactor_in, const Real* r_in) {
  // A value that is not finite would reach the sublaminates' energy and the
  // force transfer, which refuse it under names the caller never gave (a_el,
  // nsub1in): refused here, as the caller's argument.
  static constexpr const char* kRoutine = "EnergyReleaseRate";
  if (!finite_input(kRoutine, "dof", dof, 6) || !finite_input(kRoutine, "abd", abd, 6, 6) ||
      !finite_input(kRoutine, "abdsub", abdsub, 72) || !finite_input(kRoutine, "forcecases", forcecases, 3, 6) ||
      !finite_inputs(kRoutine, {{"a", a},
                                {"b", b},
                                {"width", width},
                                {"length", length},
                                {"e_in", e_in},
                                {"da_in", da_in},
                                {"db_in", db_in},
                                {"buckfactor_in", buckfactor_in},
                                {"r_in", r_in}})) {
    *gx = *gy = *gy_left = *gy_right = 0.0;
    return;
  }
  // An unloaded specimen stores and releases nothing (its strip force ratios
  // would be 0/0).
  if (std::all_of(dof, dof + 6, [](Real x) { return x == 0.0; })) {
    *gx = *gy = *gy_left = *gy_right = 0.0;
    return;
  }
  const Real A = *a, B = *b, W = *width, L = *length;
  // A step left out grows the dimension by the same share in any length unit.
  const Real da = da_in ? *da_in : kDefaultStepFraction * A;
  const Real db = db_in ? *db_in : kDefaultStepFraction * B;
  const Real e = opt(e_in, 0.0), r = opt(r_in, 0.0);
  const Real unit = 1.0;
  Real u0;
  LinearElasticEnergy(dof, abd, &unit, &u0, &kSix);
  const Real f11 = forcecases[0], a11 = abd[0], eps = dof[0];

  const Real wl = 0.5 * W - B - e, wr = 0.5 * W - B + e;
  const Real atd = (L - 2.0 * A) * W;  // clean region above and below

  const auto sub = [&](Int k, Real sa, Real sb) {
    return sublaminate(abdsub, k, dof, sa, sb, forcecases, buckfactor_in, r_in);
  };
  const auto transfer_of = [&](const SubState& s1, const SubState& s2, Real left, Real right, Real wdamage,
                               Real offset) {
    return transfer(abd, abdsub, forcecases, s1.force, s2.force, W, left, right, wdamage, offset, &r);
  };
  // Each clean strip's energy scales with the square of its force ratio.
  auto strips = [&](const Transfer& t, Real left_area, Real right_area) {
    const Real rl = t.nl / f11, rr = t.nr / f11;
    return rl * rl * left_area * u0 + rr * rr * right_area * u0;
  };
  using strip::StripStrainRatio;

  // The state itself.
  const SubState s1 = sub(1, A, B), s2 = sub(2, A, B);
  const Transfer base = transfer_of(s1, s2, wl, wr, 2.0 * B, e);
  const Real u = strips(base, 2.0 * A * wl, 2.0 * A * wr) + atd * u0 + s1.energy + s2.energy +
                 4.0 * A * B * (base.ie1 + base.ie2);
  const Real x = 2.0 * StripStrainRatio(base.nl, base.nr, a11, eps, wl, wr, W, 2.0 * B) * eps * A + L * eps;
  // Released energy plus the work of the end force, per new delaminated area.
  const Real work = f11 * W;

  // The quotient over the step forward needs the grown state on the state's
  // side of every buckling size, and inside the specimen. A sublaminate that
  // buckles between the two (a size within one step of its buckling size)
  // makes the force transfer jump there: the quotient would be a spike of
  // that jump. A grown state past the specimen's edge (a clean strip
  // narrower than the step) has strips of negative width: NaN. The rate is
  // then the one-sided quotient of the state's own side, over the step back
  // (while that stays on the side and above 0).
  const auto same_side = [&](const SubState& p1, const SubState& p2) {
    return p1.buckled == s1.buckled && p2.buckled == s2.buckled;
  };

  // Growth in length by h (negative: the step back).
  Real h = da;
  SubState s1a = sub(1, A + h, B), s2a = sub(2, A + h, B);
  const bool longer_fits = 2.0 * (A + da) <= L;
  if (!(longer_fits && same_side(s1a, s2a)) && A - da > 0.0) {
    const SubState back1 = sub(1, A - da, B), back2 = sub(2, A - da, B);
    if (same_side(back1, back2)) {
      h = -da;
      s1a = back1;
      s2a = back2;
    }
  }
  const Transfer grown = transfer_of(s1a, s2a, wl, wr, 2.0 * B, e);
  const Real ua = strips(grown, 2.0 * A * wl + 2.0 * h * wl, 2.0 * A * wr + 2.0 * h * wr) +
                  (atd - 2.0 * h * W) * u0 + s1a.energy + s2a.energy + 4.0 * (A + h) * B * (grown.ie1 + grown.ie2);
  const Real xa = 2.0 * StripStrainRatio(grown.nl, grown.nr, a11, eps, wl, wr, W, 2.0 * B) * eps * (A + h) +
                  (L - 2.0 * h) * eps;
  *gx = (u - ua + (xa - x) * work) / (4.0 * h * B);

  // Growth in width by k, on both sides, on the left and on the right.
  Real k = db;
  SubState s1b = sub(1, A, B + k), s2b = sub(2, A, B + k);
  const bool wider_fits = wl - 2.0 * db > 0.0 && wr - 2.0 * db > 0.0;   // each side grown alone too
  if (!(wider_fits && same_side(s1b, s2b)) && B - db > 0.0) {
    const SubState back1 = sub(1, A, B - db), back2 = sub(2, A, B - db);
    if (same_side(back1, back2)) {
      k = -db;
      s1b = back1;
      s2b = back2;
    }
  }
  const Real wb = 2.0 * (B + k);
  const Transfer wide = transfer_of(s1b, s2b, wl - k, wr - k, wb, e);
  const Transfer left = transfer_of(s1b, s2b, wl - 2.0 * k, wr, wb, e + k);
  const Transfer right = transfer_of(s1b, s2b, wl, wr - 2.0 * k, wb, e - k);
  const Real widened = s1b.energy + s2b.energy;
  const Real ub = strips(wide, 2.0 * A * wl - 2.0 * A * k, 2.0 * A * wr - 2.0 * A * k) + atd * u0 + widened +
                  4.0 * A * (B + k) * (wide.ie1 + wide.ie2);
  const Real ul = strips(left, 2.0 * A * wl - 4.0 * A * k, 2.0 * A * wr) + atd * u0 + widened +
                  4.0 * A * (B + k) * (left.ie1 + left.ie2);
  const Real ur = strips(right, 2.0 * A * wl, 2.0 * A * wr - 4.0 * A * k) + atd * u0 + widened +
                  4.0 * A * (B + k) * (right.ie1 + right.ie2);
  const Real xb = 2.0 * StripStrainRatio(wide.nl, wide.nr, a11, eps, wl - k, wr - k, W, wb) * eps * A + L * eps;
  const Real xl = 2.0 * StripStrainRatio(left.nl, left.nr, a11, eps, wl - 2.0 * k, wr, W, wb) * eps * A + L * eps;
  const Real xr = 2.0 * StripStrainRatio(right.nl, right.nr, a11, eps, wl, wr - 2.0 * k, W, wb) * eps * A + L * eps;
  *gy = (u - ub + (xb - x) * work) / (4.0 * A * k);
  *gy_left = (u - ul + (xl - x) * work) / (4.0 * A * k);
  *gy_right = (u - ur + (xr - x) * work) / (4.0 * A * k);
}

}  // namespace qw
