#include "solver/impact_elements.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array_build.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "elements/contact_laws.hpp"
#include "elements/indentation.hpp"
#include "numerics/cubic_equation.hpp"
#include "numerics/root_finders.hpp"
#include "numerics/table_interpolation.hpp"
#include "solver/truss_elements.hpp"

namespace qw {

namespace {

// The truss under the impactor carries (almost) nothing: E, rho, A.
constexpr Real kVanishingTruss[3] = {1e-20, 1e-20, 0.001};
constexpr Int kVanishingTrussProps = 3;
constexpr Int kNumCsprops = 14;
constexpr Int kNumClprops = 107;
constexpr Int kContactForces = 50;

// The kind of step kstep, or false when the step kinds are missing or kstep
// lies outside them (the latter recorded).
bool step_kind(Int kstep, Int& kind, bool required, const char* routine) {
  if (!jobdata::stepid.allocated()) {
    if (required) record_error(kError, std::string(routine) + ": the job has not started (no step kinds)");
    return false;
  }
  if (kstep < 1 || kstep > jobdata::stepid.extent(0)) {
    record_error(kError, std::string(routine) + ": step number outside the step kinds of the job", {},
                 {kstep, 0});
    return false;
  }
  kind = jobdata::stepid(kstep);
  return true;
}

// Argument vector of ContactStiffness from the element properties.
void build_csprops(const Real* props, Real* csprops) {
  const auto P = vec(props, 13);
  const Real from_props[8] = {P(7), P(8), P(1), P(2), P(9), P(10), P(3), P(4)};
  std::fill(csprops, csprops + kNumCsprops, 0.0);
  std::copy(from_props, from_props + 8, csprops);
}

void stiffness(const Real* csprops, Int flag, Real& k, Real& eeff) {
  const Int n = kNumCsprops;
  k = 0.0;
  eeff = 0.0;
  ContactStiffness(csprops, &flag, &k, &eeff, &n);
}

// Contact radius and indentation depth of the force F.
void radius_and_depth(Real F, Real eeff, const Real* props, Int icsflag, Real& r, Real& d) {
  const Real rargs[4] = {F, eeff, props[6], 2.0 * props[7]};
  const Real dargs[4] = {F, props[6], eeff, 0.0};
  const Int n = 4, hertz = kContactHertz;
  r = ContactRadius(rargs, &icsflag, &n);
  d = ContactDepth(dargs, &hertz, &n);
}

void invalid_root_finding() { record_error(kSevere, "Error: Invalid root finding procedure"); }

// Valid column j of csvars for the impactor: 1 .. nimp.
bool impactor_column(Int j, const char* routine) {
  if (j >= 1 && j <= loaddata::nimp) return true;
  record_error(kError, std::string(routine) + ": impactor column outside 1 .. nimp", {}, {j, loaddata::nimp});
  return false;
}

// Contact force by the bracketed root of the contact law (irfflag 2).
Real bracketed_force(const Real* props, const Real* cprops, const Real* svars, Real* csprops, Int icsflag,
                     Int iclflag, Real k, Real wi, Real wiun, Real wpn, Real wpun, Int nprops) {
  Real clprops[kNumClprops] = {};
  auto CL = vec(clprops, kNumClprops);
  auto CS = vec(csprops, kNumCsprops);
  const auto C = vec(cprops, 20);
  CL(2) = wi;
  CL(3) = wiun;
  CL(4) = wpn;
  CL(5) = wpun;
  Real xub = (wi - wpn - kEpsilon) / (wiun + wpun);
  CS(10) = C(14);
  CS(11) = C(15);
  Int selector = iclflag;
  Real eeff = 0.0;
  if (iclflag == 1) {
    CL(6) = 1.0;
    const Real zero = 0.0;
    const Int nforces = kContactForces;
    Linspace(&CL(8), &zero, &xub, &nforces, nullptr);
    for (Int i = 1; i <= kContactForces; ++i) {
      CS(13) = CL(7 + i);
      stiffness(csprops, icsflag, CL(57 + i), eeff);
    }
  } else if (iclflag == 2) {
    Real unused = 0.0;
    stiffness(csprops, icsflag, unused, eeff);
    CL(1) = props[11];
    CL(6) = nprops > 12 ? props[12] : 0.0;
  } else {
    // The plain power law with k = args(1): ContactLaw knows it as selector 0.
    selector = 0;
    if (C(16) == 0.0 || icsflag == 0) {
      CL(1) = k;
      CL(6) = 1.5;
    } else {
      Real a0 = 0.0;
      PITanSunNonLinear(&a0, &C(15), &props[11]);
      const Real p = (C(14) == svars[16]) ? 2.5 : 1.5;
      CL(6) = p;
      CL(7) = a0;
      CS(9) = p;
      CS(12) = a0;
      stiffness(csprops, kContactPowerUnloading, CL(1), eeff);
      if (a0 != 0.0) xub -= a0 / (wiun + wpun);
    }
  }
  Real force = 0.0;
  const Real x1 = 0.0, xacc = 0.001;
  const Int maxit = 100, na = kNumClprops;
  Int istat = 0;
  bdsafe(ContactLaw, &x1, &xub, &force, clprops, &xacc, &maxit, &na, &selector, &istat);
  return force;
}

// Structural-response step: the unit force and the recording of the target.
void structural_response(Real* svars, Int nsvars, const Real* props, Real* cprops, const Real* csprops_in,
                         Int icsflag, bool dynamic, Real dt, Real* pnewdt) {
  auto S = vec(svars, nsvars);
  auto C = vec(cprops, 20);
  if (dynamic) {
    const Real f1 = C(13) == 0.0 ? 1.0 : 0.0;
    Real csprops[kNumCsprops];
    std::copy(csprops_in, csprops_in + kNumCsprops, csprops);
    csprops[12] = 1.0;
    Real k = 0.0, eeff = 0.0, d = 0.0;
    stiffness(csprops, icsflag, k, eeff);
    C(1) = f1;
    radius_and_depth(f1, eeff, props, icsflag, C(2), d);
  } else {
    C(1) = C(2) = 0.0;
  }
  const Int j = static_cast<Int>(C(14));
  const bool table = nsvars > 20 && nsvars % 2 == 0;
  const Int n = nsvars / 2 - 10;
  auto& csvars = impactdata::csvars;
  if (C(13) == 0.0 && S(16) != 0.0) {
    C(1) = C(2) = 0.0;
    if (!impactor_column(j, "UEL_Impact")) return;
    bool finished = true;
    if (table) {
      if (!csvars.allocated() || csvars.extent(0) != 2 * n || csvars.extent(1) < loaddata::nimp) {
        csvars.reallocate(2 * n, loaddata::nimp);
      }
      bool empty = true;
      for (Int i = 1; i <= 2 * n; ++i) empty = empty && csvars(i, j) == 0.0;
      if (empty) {
        const Int nn = n;
        Linspace(&csvars(1, j), &dt, &C(15), &nn, nullptr);
      }
      Int row = 0;
      for (Int i = 1; i <= 2 * n && row == 0; ++i)
        if (csvars(i, j) == 0.0) row = i;
      // A zero among the increments themselves leaves nothing to record against.
      if (row > n) {
        csvars(row, j) = S(16);
        const Real q = csvars(std::min(row + 1 - n, n), j) / csvars(row - n, j);
        if (q < 1.0) {
          *pnewdt = q;
          finished = false;
        }
      }
      if (finished) {
        C(15) = kHuge;
        C(13) = csvars(1, j);
        *pnewdt = 0.8;
      }
    } else {
      C(13) = S(16);
      C(15) = kHuge;
      if (csvars.allocated() && csvars.extent(0) >= 1 && csvars.extent(1) >= j) C(13) = csvars(1, j);
      *pnewdt = 0.8;
    }
  }
  if (S(14) == 0.0) {
    S(14) = C(13);
    S(20) = C(14);
    const Int jc = static_cast<Int>(C(14));
    if (csvars.allocated() && nsvars > 20 && jc >= 1 && jc <= csvars.extent(1)) {
      const Int rows = std::min<Int>(nsvars - 20, csvars.extent(0));
      for (Int i = 1; i <= rows; ++i) S(20 + i) = csvars(i, jc);
    }
  }
}

}  // namespace

void UEL_Impact(Real* rhs, Real* amatrx, Real* svars, Real* energy, const Int* ndofel, const Int* nrhs,
                const Int* nsvars, const Real* props, const Int* nprops, const Real* coords, const Int* mcrd,
                const Int* nnode, const Real* u, const Real* du, const Real* v, const Real* a, const Int* jtype,
                const Real* time, const Real* dtime, const Int* kstep, const Int* kinc, const Int* jelem,
                const Real* params, const Int* ndload, const Int* jdltyp, const Real* adlmag, const Real* predef,
                const Int* npredf, const Int* lflags, const Int* mlvarx, const Real* ddlmag, const Int* mdload,
                Real* pnewdt, const Int* jprops, const Int* njprop, const Real* period, Real* cprops) {
  // A1: the vanishing truss.
  uel_truss(rhs, amatrx, svars, energy, ndofel, nrhs, nsvars, kVanishingTruss, &kVanishingTrussProps, coords,
            mcrd, nnode, u, du, v, a, jtype, time, dtime, kstep, kinc, jelem, params, ndload, jdltyp, adlmag,
            predef, npredf, lflags, mlvarx, ddlmag, mdload, pnewdt, jprops, njprop, period);
  if (!TrussExtentsValid(*ndofel, *nrhs, *nsvars, 20, *nprops, *mcrd, *nnode, *mlvarx, "UEL_Impact")) return;
  if (*nprops < 12 || *njprop < 3) {
    record_error(kError, "UEL_Impact: needs 12 properties and 3 integer properties", {}, {*nprops, *njprop});
    return;
  }
  Int s = 0;
  if (!step_kind(*kstep, s, true, "UEL_Impact")) return;

  const Int nsv = *nsvars;
  auto S = vec(svars, nsv);
  auto C = vec(cprops, 20);
  const auto P = vec(props, *nprops);
  const Int irfflag = jprops[0], icsflag = jprops[1], iclflag = jprops[2];

  // A2-A3: axial motion of the element.
  Real te[12], ue[2] = {}, due[2] = {};
  TrussDirections(te, coords, *mcrd);
  const auto T = mat(te, 2, 6);
  const auto DU = mat(du, *mlvarx, *nrhs);
  for (int j = 1; j <= 6; ++j) {
    ue[0] += T(1, j) * u[j - 1];
    ue[1] += T(2, j) * u[j - 1];
    due[0] += T(1, j) * DU(j, 1);
    due[1] += T(2, j) * DU(j, 1);
  }
  const Real de = due[1] - due[0];
  const Int procedure = lflags[0], request = lflags[2];
  bool dynamic = false;
  if (request == 1 && (procedure == 1 || procedure == 2 || procedure == 11 || procedure == 12)) {
    S(16) = ue[1] - ue[0];
    dynamic = procedure == 11 || procedure == 12;
  } else if (request == 100 && (procedure == 1 || procedure == 2)) {
    S(16) = de;
  }

  // A4-A7.
  Real csprops[kNumCsprops];
  build_csprops(props, csprops);
  const Real t0 = std::max(P(11), 0.0), u0 = std::min(P(11), 0.0);
  Real um, vm, m;
  if (s == 0 && *kinc != 0) {
    for (Int i = 14; i <= 18; ++i) S(i) = 0.0;
    C(7) = P(6);
    C(17) = P(7);
    C(18) = P(8);
    S(13) = C(6);
    C(4) = u0;
    C(5) = std::sqrt(2.0 * P(5) / P(6));
    um = u0;
    vm = C(5);
    m = P(6);
  } else {
    um = C(4);
    vm = C(5);
    m = C(7);
  }
  const Real alpha = params[0], beta = params[1], gamma = params[2];
  if (C(8) != alpha || C(9) != beta || C(10) != gamma) {
    C(8) = alpha;
    C(9) = beta;
    C(10) = gamma;
  }
  if (t0 > time[0]) C(8) = C(9) = C(10) = 0.0;
  const Real dt = *dtime;
  Real wiun = (1.0 + alpha) * beta * dt * dt / m;

  if (s == 2) {
    structural_response(svars, nsv, props, cprops, csprops, icsflag, dynamic, dt, pnewdt);
    return;
  }
  if (s != 3) return;

  // B1: target compliance, from the recorded table when there is one.
  const bool table = *kinc != 0 && nsv > 20 && nsv % 2 == 0;
  Real wpun = S(14);
  if (table) {
    const Int n = nsv / 2 - 10;
    std::vector<Real> increments(n), responses(n);
    for (Int i = 1; i <= n; ++i) {
      increments[i - 1] = S(21 + n - i);
      responses[i - 1] = S(21 + 2 * n - i);
    }
    const Int one = 1;
    cubichermitianinterpolation(&S(19), increments.data(), responses.data(), &dt, &n, &one);
    wpun = S(19);
  }
  // B2: target displacement reference of the increment.
  Real wpn = S(15);
  if (*kinc > 1 && de != 0.0) {
    if (C(13) == 0.0) C(13) = S(16);
    wpn = C(13);
  }
  // B3: the compliance override of the impactor's column.
  if (C(11) >= 0.0) {
    auto& csvars = impactdata::csvars;
    const Int j = static_cast<Int>(S(20));
    if (j != 0) {  // 0: no structural-response step recorded a column
      if (!impactor_column(j, "UEL_Impact")) return;
      if (!csvars.allocated() || csvars.extent(0) != 1 || csvars.extent(1) < loaddata::nimp) {
        csvars.reallocate(1, loaddata::nimp);
      }
      if (C(1) < 0.0 && std::abs(C(1)) != C(11)) {
        csvars(1, j) = -C(1);
        C(1) = 0.0;
        wiun = csvars(1, j);
      } else if (csvars(1, j) > 0.0) {
        wiun = csvars(1, j);
      }
    }
  }
  if (time[0] < t0) return;  // B4

  Real F = C(1), r = C(2), d = C(3);
  if (dynamic) {
    // B6: impactor displacement predicted for zero contact force.
    const Real wi = um + vm * dt + (0.5 - beta) * dt * dt * C(6) + beta * dt * dt * S(13) -
                    alpha * beta * dt * dt * C(11) / m;
    if (wi > wpn && *kinc != 0) {
      Real k = 0.0, eeff = 0.0;
      stiffness(csprops, icsflag, k, eeff);
      if (irfflag == 0) {
        F = C(1);
      } else if (irfflag == 1) {
        const Real c = -wiun - wpun;
        const Real b3 = -1.0 / c, d3 = (wi - wpn) / c, zero = 0.0;
        Real x1 = 0.0, x2 = 0.0, x3 = 0.0;
        Solution3PE(&k, &b3, &zero, &d3, &x1, &x2, &x3);
        F = k * x3 * x3 * x3;
      } else if (irfflag == 2) {
        F = bracketed_force(props, cprops, svars, csprops, icsflag, iclflag, k, wi, wiun, wpn, wpun, *nprops);
      } else {
        invalid_root_finding();
        F = 0.0;
      }
      radius_and_depth(F, eeff, props, icsflag, r, d);
    } else if (wi < wpn && *kinc != 0) {
      F = r = d = 0.0;
    }
  }
  // B9: store, or restore the previous force marked by its sign.
  if (*kinc == 1 || de != 0.0 || (*kinc > 1 && C(1) == 0.0 && C(11) == 0.0)) {
    C(1) = F;
    C(2) = r;
    C(3) = d;
    S(15) = S(16);
    S(17) = std::max(F, S(17));
  } else {
    C(1) = -C(11);
    C(2) = C(12);
  }
}

void VUEL_Impact(const Int* nblock, Real* rhs, Real* amass, Real* dtimestable, Real* svars, const Int* nsvars,
                 Real* energy, const Int* nnode, const Int* ndofel, const Real* props, const Int* nprops,
                 const Int* jprops, const Int* njprops, const Real* coords, const Int* ncrd, const Real* u,
                 const Real* du, const Real* v, const Real* a, const Int* jtype, const Int* jelem, const Real* time,
                 const Real* period, const Real* dtimecur, const Real* dtimeprev, const Int* kstep, const Int* kinc,
                 const Int* lflags, const Real* dmassscalefactor, const Real* predef, const Int* npredef,
                 const Int* jdltyp, const Real* adlmag, Real* cprops) {
  vuel_truss(nblock, rhs, amass, dtimestable, svars, nsvars, energy, nnode, ndofel, kVanishingTruss,
             &kVanishingTrussProps, jprops, njprops, coords, ncrd, u, du, v, a, jtype, jelem, time, period,
             dtimecur, dtimeprev, kstep, kinc, lflags, dmassscalefactor, predef, npredef, jdltyp, adlmag);
  if (lflags[0] != 17 || lflags[2] != 2 || *nblock <= 0) return;
  if (*nsvars < 18 || *ndofel < 6 || *nnode < 2 || *ncrd < 3 || *nprops < 12 || *njprops < 3) {
    record_error(kError, "VUEL_Impact: needs 18 state variables, 12 properties and 3 integer properties", {},
                 {*nsvars, *nprops});
    return;
  }
  const Int nb = *nblock;
  const auto S = mat(svars, nb, *nsvars);
  const auto U = mat(u, nb, *ndofel);
  const auto X = View<const Real, 3>(coords, nb, *nnode, *ncrd);
  for (Int i = 1; i <= nb; ++i) {
    Real xyz[6], te[12], ue[2] = {};
    for (int n = 1; n <= 2; ++n)
      for (int c = 1; c <= 3; ++c) xyz[(n - 1) * 3 + c - 1] = X(i, n, c);
    TrussDirections(te, xyz, 3);
    const auto T = mat(te, 2, 6);
    for (int j = 1; j <= 6; ++j) {
      ue[0] += T(1, j) * U(i, j);
      ue[1] += T(2, j) * U(i, j);
    }
    S(i, 16) = ue[1] - ue[0];
  }
  Int s = 0;
  if (!step_kind(*kstep, s, false, "VUEL_Impact")) return;

  auto C = vec(cprops, 20);
  const auto P = vec(props, *nprops);
  const Int irfflag = jprops[0], icsflag = jprops[1];
  Real csprops[kNumCsprops];
  build_csprops(props, csprops);
  const Real t0 = std::max(P(11), 0.0), u0 = std::min(P(11), 0.0);
  // D3: the explicit integration variant of the impactor's motion.
  const bool weighted = *njprops == 4 && jprops[3] != 1;
  const Real mark = weighted ? -2.0 : -1.0;
  if (C(8) != mark || C(9) != mark || C(10) != mark) C(8) = C(9) = C(10) = mark;
  if (weighted) C(20) = *nprops > 12 ? P(13) : 0.5;
  if (t0 > time[0]) C(8) = C(9) = C(10) = 0.0;

  for (Int i = 1; i <= nb; ++i) {
    if (s == 0 && *kinc != 0) {
      C(7) = P(6);
      S(i, 13) = C(6);
      for (Int q = 14; q <= 18; ++q) S(i, q) = 0.0;
      C(17) = P(7);
      C(18) = P(8);
      C(4) = u0;
      C(5) = std::sqrt(2.0 * P(5) / P(6));
      C(19) = C(5) - 0.5 * (*dtimecur) * C(6);
    } else if (s == 3 && t0 <= time[0]) {
      const Real wi = C(4), wpn = S(i, 15);
      Real F = C(1), r = C(2), d = C(3);
      if (wi > wpn && *kinc != 0) {
        Real k = 0.0, eeff = 0.0;
        stiffness(csprops, icsflag, k, eeff);
        const bool unloading = irfflag == 2 && C(16) != 0.0;
        if (irfflag == 0) {
          F = C(1);
        } else if (irfflag == 1 || (irfflag == 2 && !unloading)) {
          F = k * std::pow(wi - wpn, 1.5);
        } else if (unloading) {
          const Real amax = C(15), acr = P(12);
          const Real a0 = acr < amax ? amax * (1.0 - std::pow(acr / amax, 0.4)) : 0.0;
          const Real p = (C(14) == S(i, 17)) ? 2.5 : 1.5;
          csprops[8] = p;
          csprops[9] = C(14);
          csprops[10] = C(15);
          csprops[11] = a0;
          Real eunused = 0.0;
          stiffness(csprops, kContactPowerUnloading, k, eunused);
          // No force while the impactor has not reached the permanent dent
          // (a fractional power of a negative indentation is no number).
          const Real indentation = wi - wpn - a0;
          F = indentation > 0.0 ? k * std::pow(indentation, p) : 0.0;
        } else {
          invalid_root_finding();
          F = 0.0;
        }
        radius_and_depth(F, eeff, props, icsflag, r, d);
      } else if (irfflag != 0) {
        if (wi < wpn && *kinc != 0) F = r = d = 0.0;
      } else if (*kinc != 0) {
        Real k = 0.0, eeff = 0.0;
        stiffness(csprops, icsflag, k, eeff);
        radius_and_depth(F, eeff, props, icsflag, r, d);
      }
      S(i, 15) = S(i, 16);
      C(1) = F;
      C(2) = r;
      C(3) = d;
      S(i, 17) = std::max(F, S(i, 17));
    }
  }
}

}  // namespace qw
