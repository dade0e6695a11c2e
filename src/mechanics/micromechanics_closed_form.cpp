// Closed-form unidirectional micromechanics.
#include "mechanics/micromechanics_closed_form.hpp"

#include <algorithm>
#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "mechanics/micromechanics_matrix.hpp"
#include "mechanics/volume_fractions.hpp"

namespace qw {

namespace {

// A fibre fraction out of [0, 1], or a phase property that is not finite, is
// refused with n zero results. An infinite modulus enters the formulas as a
// ratio, which it turns into a plausible 0.
bool inputs_usable(const char* routine, const Real* fiberprops, Int nfiber, const Real* matrixprops, Int nmatrix,
                   const Real* vf, Real* out, Int n) {
  if (FractionsUsable(routine, {{"vf", *vf}}) &&
      finite_inputs({{fiberprops, nfiber, "fiberprops"}, {matrixprops, nmatrix, "matrixprops"}}, routine))
    return true;
  std::fill(out, out + n, 0.0);
  return false;
}

// Foye's effective matrix Poisson ratio of a ply (E_l, nu_lt) and its matrix (E_m, nu_m).
Real foye_ratio(Real el, Real nult, Real em, Real num) {
  return num * (1.0 + num - nult * em / el) / (1.0 - num * num + nult * num * em / el);
}

// Krimmer's matrix values, from the ply values as they stand (the cell model
// hands in its own estimate).
void krimmer_values(Real* km, const Real* laminaprops, const Real* fiberprops, const Real* matrixprops, Real phi) {
  const Real el = laminaprops[0], elt = laminaprops[1], nult = laminaprops[2];
  const Real ef1 = fiberprops[0], ef2 = fiberprops[1], gf23 = fiberprops[3], nuf12 = fiberprops[4];
  const Real em = matrixprops[0], num = matrixprops[1];
  const Real psi = 1.0 - phi;
  const Real nuf23 = ef2 / (2.0 * gf23) - 1.0;
  const Real lambda = num - (nuf23 + nuf12) * em / (ef1 + ef2);
  const Real mu = lambda * lambda;
  const Real lambda3 = mu * lambda;
  const Real o = elt / em;
  const Real tau = num - nuf12 * em / ef2;
  const Real u = (1.0 - mu) * o + mu;
  const Real n = foye_ratio(el, nult, em, num);
  km[0] = ((1.0 - tau) * elt + tau * em) / ((1.0 - tau) * o + tau + 2.0 * tau * tau * (1.0 - o));
  km[1] = (ef1 * phi * u + elt * psi) /
          (psi * u + ((1.0 - 3.0 * mu - 2.0 * lambda3) * o + 2.0 * (mu + lambda3)) * phi * ef1 / em);
  km[2] = (km[0] + km[1]) / (4.0 * (1.0 + num));
  km[3] = km[1] / (2.0 * (1.0 + n));
  km[4] = tau;
}

// The inputs of the four-value formulas.
struct Phases {
  Real ef1, ef2, gf12, nuf12;  // fibre
  Real em, num, gm;            // matrix
  Real phi, psi;               // fibre and matrix volume fractions
};

Phases phases(const Real* fiberprops, const Real* matrixprops, const Real* vf) {
  const Real phi = *vf;
  const Real em = matrixprops[0], num = matrixprops[1];
  return {fiberprops[0], fiberprops[1], fiberprops[2], fiberprops[3],
          em,            num,           em / (2.0 * (1.0 + num)), phi, 1.0 - phi};
}

// (E1, E2, G12, nu12) with E1 and nu12 by the rule of mixture.
void mixture_result(Real* out, const Phases& p, Real e2, Real g12) {
  out[0] = p.phi * p.ef1 + p.psi * p.em;
  out[1] = e2;
  out[2] = g12;
  out[3] = p.phi * p.nuf12 + p.psi * p.num;
}

// Chamis's square-root form m / (1 - sqrt(phi) (1 - m/f)).
Real chamis_term(Real phi, Real f, Real m) { return m / (1.0 - std::sqrt(phi) * (1.0 - m / f)); }

Real hopkins_chamis_term(Real phi, Real f, Real m) {
  const Real root = std::sqrt(phi);
  return m * ((1.0 - root) + root / (1.0 - root * (1.0 - m / f)));
}

// The cell model's value of a pair (fibre value f, matrix value m) in a cell
// of packing (e, d): m (2/d)(d/2 - e - pi/(2t) + R), t = 1 - m/f, with
// R = [atan(t e/q) + pi/2]/(t s), q = sqrt(1 - e^2 (1 - (m/f)^2)) and
// s = sqrt(1 - t^2 e^2). R and pi/(2t) both have a pole at t = 0 (equal
// moduli), where their difference tends to e and the value to m. Their
// difference is taken as [atan(t e/q) + (pi/2)(1 - s)]/(t s) with
// 1 - s = t^2 e^2/(1 + s) and atan(x)/t = (atan(x)/x) e/q, which divides by
// no t: the same value off the pole without the cancellation near it, and
// the limit on it.
Real cell_value(Real f, Real m, Real e, Real d) {
  const Real rho = m / f, t = 1.0 - rho;
  const Real q = std::sqrt(1.0 - e * e * (1.0 - rho * rho));
  const Real s = std::sqrt(1.0 - t * t * e * e);
  const Real x = t * e / q;
  const Real atan_ratio = x == 0.0 ? 1.0 : std::atan(x) / x;
  const Real difference = (atan_ratio * e / q + kPi / 2.0 * t * e * e / (1.0 + s)) / s;
  return m * (2.0 / d) * (d / 2.0 - e + difference);
}

Real halpin_tsai_term(Real phi, Real f, Real m, Real zeta) {
  const Real eta = (f / m - 1.0) / (f / m + zeta);
  return m * (1.0 + zeta * eta * phi) / (1.0 - eta * phi);
}

}  // namespace

void RuleOfMixture(Real* rm, const Real* fiberprops, const Real* matrixprops, const Real* vf) {
  if (!inputs_usable("RuleOfMixture", fiberprops, 4, matrixprops, 2, vf, rm, 4)) return;
  const Phases p = phases(fiberprops, matrixprops, vf);
  mixture_result(rm, p, p.ef2 * p.em / (p.phi * p.em + p.psi * p.ef2),
                 p.gf12 * p.gm / (p.phi * p.gm + p.psi * p.gf12));
}

void Chamis(Real* cs, const Real* fiberprops, const Real* matrixprops, const Real* vf,
            const Int* csdim) {
  const Int n = *csdim;
  for (Int k = 0; k < n; ++k) cs[k] = 0.0;
  if (n < 4 || n > 6 || !inputs_usable("Chamis", fiberprops, n, matrixprops, 2, vf, cs, n)) return;
  const Real phi = *vf;
  const Real em = matrixprops[0], num = matrixprops[1];
  const Real gm = em / (2.0 * (1.0 + num));
  const Real nuf12 = fiberprops[n == 4 ? 3 : 4];
  const Real e2 = chamis_term(phi, fiberprops[1], em);
  cs[0] = phi * fiberprops[0] + (1.0 - phi) * em;
  cs[1] = e2;
  cs[2] = chamis_term(phi, fiberprops[2], gm);
  if (n == 4) {
    cs[3] = phi * nuf12 + (1.0 - phi) * num;
    return;
  }
  const Real g23 = chamis_term(phi, fiberprops[3], gm);
  cs[3] = g23;
  cs[4] = phi * nuf12 + (1.0 - phi) * num;
  if (n == 6) cs[5] = e2 / (2.0 * g23) - 1.0;
}

void HopkinsChamis(Real* hc, const Real* fiberprops, const Real* matrixprops, const Real* vf) {
  if (!inputs_usable("HopkinsChamis", fiberprops, 4, matrixprops, 2, vf, hc, 4)) return;
  const Phases p = phases(fiberprops, matrixprops, vf);
  mixture_result(hc, p, hopkins_chamis_term(p.phi, p.ef2, p.em), hopkins_chamis_term(p.phi, p.gf12, p.gm));
}

void HalpinTsai(Real* ht, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                const Real* zeta) {
  if (!inputs_usable("HalpinTsai", fiberprops, 4, matrixprops, 2, vf, ht, 4)) return;
  const Phases p = phases(fiberprops, matrixprops, vf);
  Real zeta1 = 2.0 + 40.0 * std::pow(p.phi, 10), zeta2 = 1.0 + 40.0 * std::pow(p.phi, 10);
  if (zeta != nullptr && !(zeta[0] == -1.0 && zeta[1] == -1.0)) {
    zeta1 = zeta[0];
    zeta2 = zeta[1];
  }
  mixture_result(ht, p, halpin_tsai_term(p.phi, p.ef2, p.em, zeta1),
                 halpin_tsai_term(p.phi, p.gf12, p.gm, zeta2));
}

void Puck(Real* pu, const Real* fiberprops, const Real* matrixprops, const Real* vf) {
  if (!inputs_usable("Puck", fiberprops, 4, matrixprops, 2, vf, pu, 4)) return;
  const Phases p = phases(fiberprops, matrixprops, vf);
  const Real eprime = p.em / (1.0 - p.num * p.num);
  const Real e2 = eprime * (1.0 + 0.85 * p.phi * p.phi) / (std::pow(p.psi, 1.25) + p.phi * eprime / p.ef2);
  const Real g12 =
      p.gm * (1.0 + 0.4 * std::sqrt(p.phi)) / (std::pow(p.psi, 1.45) + p.phi * p.gm / p.gf12);
  mixture_result(pu, p, e2, g12);
}

void Abolinsh(Real* ah, const Real* fiberprops, const Real* matrixprops, const Real* vf) {
  if (!inputs_usable("Abolinsh", fiberprops, 4, matrixprops, 2, vf, ah, 4)) return;
  const Phases p = phases(fiberprops, matrixprops, vf);
  const Real r = p.ef2 / p.em;
  const Real spread = 1.0 + (r - 1.0) * p.phi;
  const Real coupling = p.num * r - p.nuf12;
  const Real e2 =
      p.em * r * spread / ((r * p.psi + p.phi) * spread - coupling * coupling * p.phi * p.psi);
  const Real s = p.gf12 / p.gm;
  const Real g12 = p.gm * (s * (1.0 + p.phi) + p.psi) / (s * p.psi + (1.0 + p.phi));
  mixture_result(ah, p, e2, g12);
}

Real Foye(const Real* laminaprops, const Real* matrixprops) {
  // An infinite ply modulus drops the ply's term as a plausible 0.
  if (!finite_inputs({{laminaprops, 2, "laminaprops"}, {matrixprops, 2, "matrixprops"}}, "Foye")) return 0.0;
  return foye_ratio(laminaprops[0], laminaprops[1], matrixprops[0], matrixprops[1]);
}

void Krimmer(Real* km, const Real* laminaprops, const Real* fiberprops, const Real* matrixprops,
             const Real* vf) {
  if (!inputs_usable("Krimmer", fiberprops, 5, matrixprops, 2, vf, km, 5)) return;
  if (!finite_inputs({{laminaprops, 3, "laminaprops"}}, "Krimmer")) {
    std::fill(km, km + 5, 0.0);
    return;
  }
  krimmer_values(km, laminaprops, fiberprops, matrixprops, *vf);
}

void LTH(Real* lh, const Real* fiberprops, const Real* matrixprops, const Real* vf, const Int* mdim,
         const Int* fmflag, const Int* tcflag) {
  for (int k = 0; k < 5; ++k) lh[k] = 0.0;
  const Int nm = *mdim;
  // The Krimmer path reads two matrix values; fewer than that would be read past the array.
  if (nm < 1 || (nm < 2 && *tcflag == 1)) {
    record_error(kError, "Too few matrix properties in LTH");
    return;
  }
  if (!inputs_usable("LTH", fiberprops, 5, matrixprops, nm, vf, lh, 5)) return;
  Real phi = *vf;
  Real e = 0.0, d = 0.0;
  if (*fmflag == 0) {  // square array
    phi = std::min(phi, 0.75);
    e = 2.0 * std::sqrt(phi / kPi);
    d = 2.0;
  } else {  // hexagonal array
    phi = std::min(phi, 0.9);
    e = std::sqrt(2.0 * std::sqrt(3.0) * phi / kPi);
    d = std::sqrt(3.0);
  }
  const Real psi = 1.0 - phi;

  Vec<5> m;  // E_m par, E_m perp, G_m par, G_m perp, nu
  if (nm == 5) {
    m = Vec<5>::from(matrixprops);
  } else if (*tcflag == 1) {
    Vec<5> lh0;
    const Int two = 2, measured = 0;
    LTH(lh0.data(), fiberprops, matrixprops, &phi, &two, fmflag, &measured);
    const Vec<3> ply{{lh0(1), lh0(2), lh0(5)}};
    krimmer_values(m.data(), ply.data(), fiberprops, matrixprops, phi);
  } else {
    const Real nu = matrixprops[nm - 1];
    m(1) = m(2) = matrixprops[0];
    m(3) = m(4) = matrixprops[0] / (2.0 * (1.0 + nu));
    m(5) = nu;
  }

  lh[0] = phi * fiberprops[0] + psi * m(1);
  lh[4] = phi * fiberprops[4] + psi * m(5);
  // Transverse, axial shear and transverse shear moduli of the cell.
  const Vec<3> fibre{{fiberprops[1], fiberprops[2], fiberprops[3]}};
  const Vec<3> matrix{{m(2), m(3), m(4)}};
  for (int k = 1; k <= 3; ++k) lh[k] = cell_value(fibre(k), matrix(k), e, d);
}

}  // namespace qw
