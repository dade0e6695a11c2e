/*
 * Force sharing in a specimen with a delaminated strip. ForceTransfer moves the force shed by
 * buckled sublaminates onto the clean strips and the sublaminates. MomentumBalance then splits
 * what the clean strips carry between left and right, and EquivDisp turns the two strip forces
 * into an equivalent displacement. Each routine refuses a non-finite input that it reads, with
 * zero outputs.
 */
#include "delamination/strip_forces.hpp"

#include <cmath>

#include "core/array_view.hpp"
#include "delamination/input_checks.hpp"

namespace qw {

void MomentumBalance(const Real* n11, const Real* nsub, const Real* b, const Real* wr, const Real* wl,
                     const Real* w, const Real* e, Real* n_left, Real* n_right) {
  // An infinite width or lever arm would give a strip no force in silence.
  if (!finite_inputs("MomentumBalance",
                     {{"n11", n11}, {"nsub", nsub}, {"b", b}, {"wr", wr}, {"wl", wl}, {"w", w}, {"e", e}})) {
    *n_left = *n_right = 0.0;
    return;
  }
  const Real ecc = *e;
  const Real fsub = 2.0 * *b * *nsub;  // carried by the delaminated strip
  const Real f11 = *n11 * *w;          // carried by the specimen
  const Real lever_left = 0.5 * (*b - ecc) + 0.25 * *w;
  // The strip forces FL = n_left*wl and FR = n_right*wr sum to f11 - fsub and satisfy
  // FR*lever_right - FL*lever_left = e*f11; with e = 0 each strip carries (f11 - fsub)/2.
  const Real lever_right = 0.5 * (*b + ecc) + 0.25 * *w;
  *n_left = (f11 - ecc * fsub / lever_left - fsub) / (lever_right / lever_left + 1.0) / *wl;
  *n_right = (f11 + ecc * fsub / lever_right - fsub) / (lever_left / lever_right + 1.0) / *wr;
}

void ForceTransfer(const Real* abd, const Real* abdsub, const Real* forces, const Real* nsub1in,
                   const Real* nsub2in, const Real* width, const Real* leftwidth, const Real* rightwidth,
                   const Real* damagewidth, const Real* w, const Real* e, Real* nleft_m, Real* nright_m,
                   Real* nsub1, Real* nsub2, Real* deltadof, Real* ie1_delta, Real* ie2_delta, const Real* r_in) {
  const auto F = mat(forces, 3, 6);
  const auto Sub = View<const Real, 3>(abdsub, 2, 6, 6);
  // The membrane stiffnesses and forces along the load that the transfer reads.
  if (!finite_inputs("ForceTransfer", {{"abd(1,1)", abd}, {"abdsub(1,1,1)", &Sub(1, 1, 1)},
                                       {"abdsub(2,1,1)", &Sub(2, 1, 1)}, {"forces(1,1)", &F(1, 1)},
                                       {"forces(2,1)", &F(2, 1)}, {"forces(3,1)", &F(3, 1)}, {"nsub1in", nsub1in}, {"nsub2in", nsub2in}, {"leftwidth", leftwidth},
                                       {"rightwidth", rightwidth}, {"damagewidth", damagewidth}, {"w", w}, {"e", e},
                                       {"r_in", r_in}})) {
    *nleft_m = *nright_m = *nsub1 = *nsub2 = *deltadof = *ie1_delta = *ie2_delta = 0.0;
    return;
  }
  const Real own1 = F(2, 1), own2 = F(3, 1);
  const Real a11 = abd[0], a1 = Sub(1, 1, 1), a2 = Sub(2, 1, 1);
  const Real r = opt(r_in, 0.0);
  const Real cleanwidth = *leftwidth + *rightwidth, dw = *damagewidth;
  const Real n1 = *nsub1in, n2 = *nsub2in;

  const Real shed = ((own2 - n2) + (own1 - n1)) * dw;
  // A sublaminate whose given force exceeds its own share counts as buckled and takes up the shed
  // force only with its stiffness scaled by r (default 0); an unbuckled one keeps its full
  // stiffness.
  const bool buckled1 = n1 > own1, buckled2 = n2 > own2;
  if (buckled1 || buckled2) {
    // deltadof spreads the shed force over the clean width and the damage width. Example: a11 100,
    // clean width 8, dw 2, a2 50, only sublaminate 1 buckled with r 0 and shed 10 give deltadof =
    // 10/900 = 0.011. The ie terms are the trapezoid work over that step.
    const Real k1 = buckled1 ? r : 1.0, k2 = buckled2 ? r : 1.0;
    *deltadof = shed / (a11 * cleanwidth + dw * (k1 * a1 + k2 * a2));
    *nsub1 = n1 + k1 * a1 * *deltadof;
    *nsub2 = n2 + k2 * a2 * *deltadof;
    *ie1_delta = 0.5 * (n1 + *nsub1) * *deltadof;
    *ie2_delta = 0.5 * (n2 + *nsub2) * *deltadof;
  } else {
    *deltadof = *ie1_delta = *ie2_delta = 0.0;
    *nsub1 = n1;
    *nsub2 = n2;
  }
  const Real nsub = *nsub1 + *nsub2, half = 0.5 * dw;
  // With b = dw/2, MomentumBalance's delaminated force becomes dw times the summed sublaminate
  // forces; the right and left widths go to wr and wl.
  MomentumBalance(&F(1, 1), &nsub, &half, rightwidth, leftwidth, w, e, nleft_m, nright_m);
}

namespace strip {

Real StripStrainRatio(Real nl, Real nr, Real a11, Real eps, Real p, Real q, Real width, Real wdamage) {
  const Real left = nl / a11 / eps, right = nr / a11 / eps;
  return std::pow((left * left * p + right * right * q) / (width - wdamage), 0.5);
}

}  // namespace strip

void EquivDisp(const Real* abd, const Real* a, const Real* b, const Real* width, const Real* dof,
               const Real* deltadof, const Real* nleft, const Real* nright, const Real* l, const Real* r,
               Real* deltax) {
  if (!finite_inputs("EquivDisp", {{"abd(1,1)", abd}, {"dof(1)", dof}, {"a", a}, {"b", b}, {"width", width}, {"nleft", nleft}, {"nright", nright},
                                   {"l", l}, {"r", r}})) {
    *deltax = 0.0;
    return;
  }
  const Real eps = dof[0];
  // Example: nleft = nright = abd(1,1)*eps and l + r = width - 2b give s = 1 and deltax = 2 a eps.
  const Real s = strip::StripStrainRatio(*nleft, *nright, abd[0], eps, *l, *r, *width, 2.0 * *b);
  *deltax = 2.0 * *a * eps * s;
}

}  // namespace qw
