#include "delamination/ellipse_growth_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "delamination/ellipse_contact.hpp"
#include "delamination/ellipse_post_buckling.hpp"
#include "delamination/input_checks.hpp"
#include "delamination/sublaminate_buckling.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/ply_transformation.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/plane_geometry.hpp"

namespace qw {

namespace {

constexpr Int kLoadIterations = 150;

// The solver's lengths are taken relative to the sublaminate's thickness h, so
// that the same model gives the same strains in any unit system: the start
// amplitude of the central deflection, the state size below which a solution
// counts as the flat (trivial) one, and the squared Newton step (a length
// squared) below which a solve has converged, a step of 1e-7 h.
constexpr Real kStartAmplitude = 1e-5;   // times h
constexpr Real kTrivialSize = 1e-9;      // times h
constexpr Real kSquaredStep = 1e-14;     // times h^2

// The functional's perturbing term, pi a b g0 e^2 / 10 for the strain e it is
// given, is an energy where a force on the central amplitude belongs, so that
// its weight against the plate's stiffness would change with the unit of
// length. The solves are given e = eb sqrt(10 / h): a force pi a b g0 eb^2 / h,
// the membrane energy of the sublaminate at its linear buckling strain over a
// deflection of one thickness.
constexpr Real kPerturbingEnergyFactor = 10.0;

Real sublaminate_thickness(const Real* plythickness, const Int* sublamstack) {
  Real h = 0.0;
  for (Int k = sublamstack[0]; k <= sublamstack[1]; ++k) h += plythickness[k - 1];
  return h;
}

void sublaminate_stiffness(Real* amat, Real* abd, const Real* plyelastic, const Real* plyorientation,
                          const Real* plythickness, const Int* sublamstack, const Int* nplies) {
  Real bmat[9], dmat[9];
  GetSubLaminateXMatrix(amat, "A", plyelastic, plyorientation, plythickness, sublamstack, nplies, 1);
  GetSubLaminateXMatrix(bmat, "B", plyelastic, plyorientation, plythickness, sublamstack, nplies, 1);
  GetSubLaminateXMatrix(dmat, "D", plyelastic, plyorientation, plythickness, sublamstack, nplies, 1);
  GetABDMatrix(abd, amat, bmat, dmat);
}

// The routine the caller called, named in every refusal of input.
constexpr const char* kRoutine = "DelaminationGrowthAnalysis";

// Records the refusal "Error: <what> in DelaminationGrowthAnalysis!".
void refuse(const char* what) {
  record_error(kError, std::string("Error: ").append(what).append(" in ").append(kRoutine).append("!"));
}

// 1 <= sublamstack(1) <= sublamstack(2) <= nplies, else the error is recorded.
bool sublaminate_in_laminate(const Int* sublamstack, const Int* nplies) {
  if (1 <= sublamstack[0] && sublamstack[0] <= sublamstack[1] && sublamstack[1] <= *nplies) return true;
  refuse("Sublaminate plies out of range");
  return false;
}

// Finite elastic constants of every sublaminate ply with a positive definite
// plane-stress stiffness, and a finite delamination: refused here rather than
// by the inner stiffness and buckling routines.
bool sublaminate_fits(const Real* plyelastic, const Int* sublamstack, const Real* delamination) {
  if (!ply_constants_fit(plyelastic, sublamstack[0], sublamstack[1], kRoutine)) return false;
  for (Int k = sublamstack[0]; k <= sublamstack[1]; ++k) {
    const std::string name = "plyelastic(:," + std::to_string(k) + ")";
    if (!ply_stiffness_fits(plyelastic + 9 * (k - 1), name.c_str(), kRoutine)) return false;
  }
  return finite_input(kRoutine, "delamination", delamination, 3);
}

// The contact grid of the delamination as it starts (one that grows past the
// limit stops the run where it meets it).
bool start_grid_fits(const Real* delamination, const Int* nprec) {
  return contact_grid_fits(delamination[0], delamination[1], *nprec, kRoutine);
}

// At least one load increment between finite strain limits, else the error is
// recorded: no increment would step to an infinite strain, an undefined limit
// would end the analysis before any step as if it had succeeded.
bool load_steps_usable(const Real* limstrain, const Int* ninc) {
  if (*ninc >= 1 && std::isfinite(limstrain[0]) && std::isfinite(limstrain[1])) return true;
  refuse("Unusable load increments or strain limits");
  return false;
}

// Eps_End above Eps_Start, else the error is recorded: an empty or falling
// range makes no load step and would report nothing of the load.
bool load_range_usable(const Real* limstrain) {
  if (limstrain[1] > limstrain[0]) return true;
  refuse("Eps_End not above Eps_Start");
  return false;
}

// A finite load ratio that is not zero, else the error is recorded: a zero
// ratio loads nothing, an undefined one nothing that can be solved.
bool load_ratio_usable(const Real* relstrain) {
  bool loaded = false, finite = true;
  for (int i = 0; i < 3; ++i) {
    loaded = loaded || relstrain[i] != 0.0;
    finite = finite && std::isfinite(relstrain[i]);
  }
  if (loaded && finite) return true;
  refuse("Zero or undefined load ratio");
  return false;
}

// The critical rate and the size limits are only compared with: one that is
// not finite would let the delamination grow without end or never, in silence.
bool growth_limits_finite(const Real* gamma, const Real* width, const Real* radius) {
  return finite_inputs({{gamma, 1, "gamma"}, {width, 1, "width"}, {radius, 1, "radius"}}, kRoutine);
}

// The checks of every input that a run needs before its first step.
bool run_usable(const Int* sublamstack, const Int* nplies, const Real* limstrain, const Real* relstrain,
                const Int* ninc, const Real* gamma, const Real* width, const Real* radius) {
  return sublaminate_in_laminate(sublamstack, nplies) && load_steps_usable(limstrain, ninc) &&
         load_range_usable(limstrain) && load_ratio_usable(relstrain) && growth_limits_finite(gamma, width, radius);
}

// Whether the state's size is below that of the flat (trivial) solution.
bool is_flat(const Real* sol, Real trivial) {
  Real norm2 = 0.0;
  for (int i = 0; i < 8; ++i) norm2 += sol[i] * sol[i];
  return std::sqrt(norm2) < trivial;
}

}  // namespace

void DelaminationGrowthAnalysis(Real* success, Real* strains, const Real* limstrain, const Real* relstrain,
                                const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                                const Real* delamination, const Int* sublamstack, const Real* kmd, const Real* gamma,
                                const Real* width, const Real* radius, const Int* ninc, const Int* nprec,
                                const Int* nplies) {
  *success = 0.0;
  for (int i = 0; i < 3; ++i) strains[i] = 0.0;
  if (!sublaminate_in_laminate(sublamstack, nplies) || !load_steps_usable(limstrain, ninc) ||
      !growth_limits_finite(gamma, width, radius))
    return;
  // The sublaminate's plies named by their place in the whole list.
  if (!plies_fit(plyorientation, plythickness, sublamstack[0], sublamstack[1]) ||
      !sublaminate_fits(plyelastic, sublamstack, delamination) || !start_grid_fits(delamination, nprec))
    return;
  // The load is the nominal strain times relstrain: (limstrain, relstrain)
  // and (-limstrain, -relstrain) are the same load (compression may be
  // written as a falling negative nominal strain). It is stepped in the form
  // whose nominal strain rises; the strains reported are x-strains of the
  // load, the same in both forms.
  Real lim[2] = {limstrain[0], limstrain[1]}, rel[3] = {relstrain[0], relstrain[1], relstrain[2]};
  if (lim[1] < lim[0]) {
    for (Real& v : lim) v = -v;
    for (Real& v : rel) v = -v;
  }
  if (!load_range_usable(lim) || !load_ratio_usable(rel)) return;
  const Int first = sublamstack[0] - 1, n = sublamstack[1] - sublamstack[0] + 1, ellipse = 1;
  Real epsbucklin = 0.0, nx = 0.0, mode[6];
  GetSubLamBucklingStrain(&epsbucklin, &nx, mode, delamination, rel, plyelastic + 9 * first,
                          plyorientation + first, plythickness + first, &ellipse, &n);
  DelaminationGrowthFromBuckling(success, strains, &epsbucklin, mode, lim, rel, plyelastic, plyorientation,
                                 plythickness, delamination, sublamstack, kmd, gamma, width, radius, ninc, nprec,
                                 nplies);
}

void DelaminationGrowthFromBuckling(Real* success, Real* strains, const Real* epsbucklin, const Real* mode,
                                    const Real* limstrain, const Real* relstrain, const Real* plyelastic,
                                    const Real* plyorientation, const Real* plythickness,
                                    const Real* delamination, const Int* sublamstack, const Real* kmd,
                                    const Real* gamma, const Real* width, const Real* radius, const Int* ninc,
                                    const Int* nprec, const Int* nplies) {
  *success = 0.0;
  for (int i = 0; i < 3; ++i) strains[i] = 0.0;
  if (!run_usable(sublamstack, nplies, limstrain, relstrain, ninc, gamma, width, radius)) return;
  if (*epsbucklin <= 0.0) {
    // The sublaminate buckles under no positive multiple of relstrain: the
    // rising strain leads away from buckling (tension, or compression that
    // is being taken off).
    refuse("The load does not run towards buckling");
    return;
  }

  Real amat[9], abd[36];
  sublaminate_stiffness(amat, abd, plyelastic, plyorientation, plythickness, sublamstack, nplies);
  const Real eb = *epsbucklin;
  Real a = delamination[0], b = delamination[1];
  const Real phi = delamination[2];

  // The load ratio in the ellipse's axes and the membrane energy per unit
  // area and unit nominal strain squared.
  Real t[9], re[3];
  const Real rangle = phi * kDeg2Rad;
  const Int three = 3, forward = 0, strain_form = 1;
  GetNyeTransformationMatrix(t, &rangle, &three, &forward, &strain_form);
  MatrixVectorProduct(t, relstrain, re, &three, &three);
  const auto am = mat(amat, 3, 3);
  Real g0 = 0.0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) g0 += am(i, j) * re[i - 1] * re[j - 1];
  g0 *= 0.5;

  const Real h = sublaminate_thickness(plythickness, sublamstack);
  const Real start = kStartAmplitude * h, trivial = kTrivialSize * h, tolerance = kSquaredStep * h * h;
  const Real perturbing = eb * std::sqrt(kPerturbingEnergyFactor / h);
  Real sol[8] = {0.0, 0.0, 0.0, 0.0, start, start * mode[3] / mode[0], start * mode[4] / mode[0],
                 start * mode[5] / mode[0]};

  Real eps = limstrain[0];
  const Real deps0 = (limstrain[1] - limstrain[0]) / static_cast<Real>(*ninc);
  Real deps = deps0;
  Logical found = 0;
  bool growing = false;
  Real epsfound = 0.0, epsgrow = 0.0;
  Real wprev = 0.0, dwprev = 0.0, mprev = 1.0;
  Long k = 0;
  Int growth_steps = 0;
  bool grew = false;   // a release rate above gamma was met
  const Long max_load_steps = kDg8LoadStepsPerIncrement * *ninc + kDg8ExtraLoadSteps;
  const std::string limit = std::to_string(kLoadIterations);

  auto solve = [&](Real sa, Real sb) {
    Real nrerr = 0.0;
    NewtonRaphson8(sol, &nrerr, &sa, &sb, kmd, &g0, &eps, &perturbing, re, abd, &tolerance, &kLoadIterations,
                   nprec, &found);
    return nrerr <= tolerance;   // a NaN step length is no convergence
  };
  auto release_rate = [&](Real& serr, Real& fa, Real& fb) {
    GetEnergyReleaseRate8(&serr, &fa, &fb, sol, &a, &b, kmd, &g0, &eps, &perturbing, re, abd, nprec, &found,
                          &tolerance, nullptr);
  };
  auto exhausted = [&]() {
    record_error(kNote, "Note: Load or growth steps exhausted before Eps_End!",
                 " Try increasing number of load increments.");
    *success = -1.0;
  };

  // An increment that rounds to 0 would never reach Eps_End.
  const bool stalled = eps < limstrain[1] && !(deps0 > 0.0);
  if (stalled) exhausted();
  while (!stalled && eps < limstrain[1]) {
    if (k >= max_load_steps) {
      exhausted();
      break;
    }
    ++k;
    Real before[8];
    std::copy_n(sol, 8, before);
    bool converged = solve(a, b);
    if (converged && found && is_flat(sol, trivial) && k > 3) {
      // With fine load steps the deflection steps before buckling are of the
      // order of the solver's tolerance, and their noise can show the rising
      // slope the step control takes for buckling below the buckling load:
      // the sublaminate, no longer perturbed, then returns to the flat state.
      // Buckling was not found: the perturbing force acts again, from the
      // state before the step, until the step control finds it once more.
      found = 0;
      epsfound = 0.0;
      std::copy_n(before, 8, sol);
      converged = solve(a, b);
    }
    if (!converged) {
      // The documented words; what follows the description may be left out.
      record_error(kError, "Error: No convergence in load increment iteration!",
                   " Error after " + limit + " iterations. Try increasing number of load increments" +
                       " and/or decreasing Eps_Start and Eps_End parameter.");
      *success = -1.0;
      break;
    }
    if (is_flat(sol, trivial) && k > 3) {
      record_error(kError, "Error: Encountered trivial solution!",
                   " Try playing with Eps_Start parameter and/or Eps_End parameter.");
      *success = -2.0;
      break;
    }
    Real serr = 0.0, fa = 1.0, fb = 1.0;
    release_rate(serr, fa, fb);

    bool at_size_limit = false, out_of_steps = false;
    while (serr > *gamma) {
      grew = true;
      if (growth_steps >= kDg8MaxGrowthSteps) {
        out_of_steps = true;
        break;
      }
      ++growth_steps;
      a *= fa;
      b *= fb;
      Real box[2];
      GetBoundingBoxFromEllipse(box, &a, &b, &phi);
      if (a > *radius || b > *radius || 2.0 * box[1] >= *width) {
        at_size_limit = true;
        break;
      }
      if (!growing) epsgrow = eps;
      if (!solve(a, b)) {
        record_error(kError, "Error: No convergence in delamination grow loop!",
                     " Error after " + limit + " iterations. Try increasing number of " + " load increments.");
        *success = -3.0;
        break;
      }
      growing = true;
      release_rate(serr, fa, fb);
    }
    if (at_size_limit) break;
    if (out_of_steps) {
      exhausted();
      break;
    }

    // Step control: the buckling load shows as a rising slope of load over
    // centre deflection; the increment follows the deflection steps.
    const Real dw = sol[4] - wprev;
    const Real m = deps / dw;
    if (k > 5) {
      if (!found && m > mprev) {
        found = 1;
        epsfound = eps;
      }
      const Real q = dwprev / dw;
      if (q < 0.9) {
        deps *= 0.9;
      } else if (q > 1.0 && 1.1 * deps < deps0) {
        deps *= 1.1;
      }
    }
    eps += deps;
    wprev = sol[4];
    dwprev = dw;
    mprev = m;
  }

  if (*success == 0.0) {
    if (!found && !grew) {
      // Up to Eps_End neither the nonlinear path buckled nor did the
      // delamination grow: nothing but the linear buckling strain to report.
      record_error(kNote, "Note: Neither buckling nor growth up to Eps_End!", " Check ninc and limstrain.");
    } else {
      *success = 1.0;
      if (relstrain[0] == 0.0)
        record_error(kNote, "Note: Zero relstrain(1): the x-strains are all zero!", " Turn the axes.");
    }
  }
  strains[0] = relstrain[0] * eb;
  strains[1] = relstrain[0] * epsfound;
  strains[2] = relstrain[0] * epsgrow;
}

}  // namespace qw
