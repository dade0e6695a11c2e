#include "delamination/ellipse_post_buckling.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "delamination/ellipse_contact.hpp"
#include "delamination/ellipse_residual.hpp"
#include "delamination/ellipse_strain_energy.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

constexpr Real kFailedSolve = kHuge;   // step length reported by a failed solve

// The total functional: strain energy plus contact penalty.
Real total_energy(const Real* s, const Real* e0, Real a, Real b, const Real* abd, const Real* kmd, const Int* nk) {
  return GetStrainEnergy8(s, e0, &a, &b, abd) + GetContactEnergy8(s, &a, &b, kmd, nk);
}

}  // namespace

void NewtonRaphson8(Real* sol, Real* nrerr, const Real* a, const Real* b, const Real* kmd, const Real* g0,
                    const Real* epsnom, const Real* epsbucklin, const Real* relepsellipse, const Real* abd,
                    const Real* tolerance, const Int* maxiter, const Int* nk, const Logical* w) {
  constexpr Int n = 8;
  // A tolerance that is not finite would stop at the first step (+inf) or
  // never (NaN) and report the last step length as if it were an answer; the
  // refusal keeps sol and reports the failed solve.
  if (!finite_inputs({{sol, n, "sol"}, {a, 1, "a"}, {b, 1, "b"}, {tolerance, 1, "tolerance"}}, "NewtonRaphson8") ||
      !contact_grid_fits(*a, *b, *nk, "NewtonRaphson8")) {
    *nrerr = kFailedSolve;
    return;
  }
  Real e0[3];
  for (int i = 0; i < 3; ++i) e0[i] = (*epsnom) * relepsellipse[i];
  Real check = 0.0;
  for (Int iter = 1; iter <= *maxiter; ++iter) {
    Real fp[n], dfp[n * n], jinv[n * n], delta[n];
    GetFdF8(fp, dfp, sol, e0, g0, epsbucklin, a, b, kmd, abd, nk, w);
    // A singular Jacobian or a step that is not a number ends the solve as
    // failed: the state stays at the last iterate and the step length at
    // kFailedSolve, above any tolerance.
    if (!InvertMatrix(dfp, jinv, n)) {
      check = kFailedSolve;
      break;
    }
    MatrixVectorProduct(jinv, fp, delta, &n, &n);
    check = 0.0;
    for (int k = 0; k < n; ++k) check += delta[k] * delta[k];
    if (!std::isfinite(check)) {
      check = kFailedSolve;
      break;
    }
    for (int k = 0; k < n; ++k) sol[k] -= delta[k];
    if (check < *tolerance) break;
  }
  *nrerr = check;
}

void GetEnergyReleaseRate8(Real* serr, Real* fa, Real* fb, const Real* vec, const Real* a, const Real* b,
                           const Real* kmd, const Real* g0, const Real* epsnom, const Real* epsbucklin,
                           const Real* relepsellipse, const Real* abd, const Int* nk, const Logical* w,
                           const Real* tol, const Int* maxiter) {
  const Real tolerance = opt(tol, 1e-15);
  const Int iterations = opt(maxiter, 100);
  *serr = 0.0;
  *fa = 1.0;
  *fb = 1.0;
  // An infinite tol would take any solve as converged.
  if (!finite_inputs({{vec, 8, "vec"}, {a, 1, "a"}, {b, 1, "b"}, {tol, 1, "tol"}}, "GetEnergyReleaseRate8")) return;
  // The grids of the state and of both grown semi-axes.
  static constexpr const char* kRoutine = "GetEnergyReleaseRate8";
  if (!contact_grid_fits(*a, *b, *nk, kRoutine) || !contact_grid_fits(1.00001 * (*a), *b, *nk, kRoutine) ||
      !contact_grid_fits(*a, 1.00001 * (*b), *nk, kRoutine))
    return;
  Real e0[3];
  for (int i = 0; i < 3; ++i) e0[i] = (*epsnom) * relepsellipse[i];
  Real s[8];
  for (int k = 0; k < 8; ++k) s[k] = vec[k];
  const Real g1 = (*epsnom) * (*epsnom) * (*g0);

  const Real pi0 = total_energy(s, e0, *a, *b, abd, kmd, nk);
  // A failed solve leaves no rate to trust: the routine returns the marker
  // -1 with neutral growth factors, so that a growth loop stops.
  auto solved = [&](Real sa, Real sb) {
    Real nrerr = 0.0;
    NewtonRaphson8(s, &nrerr, &sa, &sb, kmd, g0, epsnom, epsbucklin, relepsellipse, abd, &tolerance,
                   &iterations, nk, w);
    if (nrerr <= tolerance) return true;   // a NaN step length is no convergence
    record_error(kError, "Error: No convergence while computing energy release rate!");
    *serr = -1.0;
    return false;
  };

  const Real ia = 1.00001 * (*a);
  if (!solved(ia, *b)) return;
  const Real dpida = (total_energy(s, e0, ia, *b, abd, kmd, nk) - pi0) / (1e-5 * ia);
  const Real ib = 1.00001 * (*b);
  if (!solved(*a, ib)) return;
  const Real dpidb = (total_energy(s, e0, *a, ib, abd, kmd, nk) - pi0) / (1e-5 * ib);

  const Real ga = g1 - dpida / (kPi * ib);
  const Real gb = g1 - dpidb / (kPi * ia);
  if (ga >= gb) {
    *serr = ga;
    *fa = 1.001;
  } else {
    *serr = gb;
    *fb = 1.001;
  }
}

}  // namespace qw
