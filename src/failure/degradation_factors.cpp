/*
 * Derives nine stiffness-retention factors for a ply from ten failure flags, builds a Nye-ordered
 * degradation matrix from such factors, and reduces a factor table to one accumulated damage
 * number. In these factors 1 means intact and kRemovedStiffness means removed. KolvarDegradation
 * decodes the flags into a PlyFailure, applies one of six fixed discount schemes (degrid 0-5) or
 * else the general model, and then scales the result by rdisc when the buckling flag is set.
 */
#include "failure/degradation_factors.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"

namespace qw {

namespace {

// Serves as the removed-stiffness factor and also as the residual floor in getaccumulateddamage.
constexpr Real eps = kRemovedStiffness;
using Factors = Vec<9>;

// The ten failure flags, each set when its entry equals 1.0.
struct PlyFailure {
  bool f1, f2, m1, m2, dl, du, cc, bk, t1, t2;
  // Only an exact 1.0 raises a flag; a fractional entry such as 0.5 counts as no failure.
  explicit PlyFailure(const Vec<10>& dds)
      : f1(dds(1) == 1.0), f2(dds(2) == 1.0), m1(dds(3) == 1.0), m2(dds(4) == 1.0), dl(dds(5) == 1.0),
        du(dds(6) == 1.0), cc(dds(7) == 1.0), bk(dds(8) == 1.0), t1(dds(9) == 1.0), t2(dds(10) == 1.0) {}
  bool any() const { return f1 || f2 || m1 || m2 || dl || du || cc || bk || t1 || t2; }
};

void set(Factors& d, std::initializer_list<int> entries, Real value) {
  for (int i : entries) d(i) = value;
}

void lower_to(Factors& d, const Factors& o) {
  for (int i = 1; i <= Factors::size(); ++i) d(i) = std::min(d(i), o(i));
}

// d arrives filled with 1. Each case overwrites entries rather than taking minima, so later lines
// of a case win, and core crushing (cc) overrides everything before it in the cases that test it.
void ply_discount(Factors& d, const PlyFailure& f, Int degrid, bool tape, const Vec<4>& fa) {
  const Real f_ff = fa(1), a_ff = fa(2), a_mm = fa(3), a_dd = fa(4);
  switch (degrid) {
    case 0:
      // Scheme 0: any failure at all removes every factor.
      if (f.any()) d = Factors::filled(eps);
      break;
    case 1:
      if (f.f1) d(1) = f_ff;
      // The second fibre flag acts only on non-tape plies, whose second fibre direction is factor
      // 3.
      if (!tape && f.f2) d(3) = f_ff;
      if (f.cc) d = Factors::filled(eps);
      break;
    case 2:
      if (f.f1) d(1) = a_ff;
      if (!tape && f.f2) d(3) = a_ff;
      if (f.du) {
        set(d, {5, 6}, a_dd);
        // In scheme 2, matrix discounting applies only together with upper delamination.
        if (tape && f.m1) set(d, {2, 3, 4, 8}, a_mm);
        if (!tape && (f.m1 || f.m2)) set(d, {2, 4, 7, 8}, a_mm);
      }
      if (f.cc) d = Factors::filled(eps);
      break;
    case 3:
      if (f.cc) {
        d = Factors::filled(eps);
        d(9) = 0.015;
      }
      break;
    case 4:
      if (tape) {
        if (f.f1) {
          d(1) = 0.5;
          set(d, {2, 3, 4}, 0.1);
        }
        if (f.m1) set(d, {2, 3, 4}, 0.1);
      } else {
        // For non-tape plies, both fibre failures halve factors 1 and 3 and a single one halves
        // its own factor; matrix failure then sets 2 and 4 to 0.1 whatever came before.
        if (f.f1 && f.f2) {
          set(d, {1, 3}, 0.5);
          set(d, {2, 4}, 0.1);
        } else if (f.f1) {
          d(1) = 0.5;
          set(d, {2, 4}, 0.1);
        } else if (f.f2) {
          d(3) = 0.5;
          set(d, {2, 4}, 0.1);
        }
        if (f.m1 || f.m2) set(d, {2, 4}, 0.1);
      }
      break;
    case 5:
      if (tape) {
        if (f.f1) {
          set(d, {1, 2, 7}, 0.5);
          set(d, {4, 6}, eps);
        }
        if (f.m1) set(d, {2, 3, 4, 5, 8}, eps);
      } else {
        if (f.f1 && f.f2) {
          set(d, {1, 2, 3, 7, 8}, 0.5);
          set(d, {4, 5, 6}, eps);
        } else if (f.f1) {
          set(d, {1, 2, 7}, 0.5);
          set(d, {4, 6}, eps);
        } else if (f.f2) {
          set(d, {2, 3, 8}, 0.5);
          set(d, {4, 5}, eps);
        }
        if (f.m1 || f.m2) set(d, {2, 4, 5, 6, 7, 8}, eps);
      }
      // Either delamination flag removes factors 5 and 6 after the ply-level cases.
      if (f.dl || f.du) set(d, {5, 6}, eps);
      if (f.cc) d = Factors::filled(eps);
      break;
  }
}

// The general model: each failure lowers the factors to its own set.
void general_model(Factors& d, const PlyFailure& f, Real rdisc, bool tape) {
  // Only rdisc exactly 2 makes fibre failure remove the fibre factor; any other value halves it.
  const Real fibre = rdisc == 2.0 ? eps : 0.5;
  const Factors removed = Factors::filled(eps);
  Factors fibre1 = removed, fibre2 = removed, core = removed, total1 = removed, total2 = removed,
          delamination = Factors::filled(1.0);
  fibre1(1) = fibre;
  fibre2(3) = fibre;
  core(9) = 0.015;
  if (!tape) {
    fibre1(3) = 1.0;
    fibre2(1) = 1.0;
    total1(3) = 1.0;
    total2(1) = 1.0;
  }
  // Delamination of the upper interface removes the transverse shear stiffness.
  set(delamination, {5, 6}, eps);
  // Matrix failure leaves every factor at 1 in this model.
  if (f.f1) d = fibre1;
  if (!tape && f.f2) lower_to(d, fibre2);
  if (f.du) lower_to(d, delamination);
  if (f.cc) lower_to(d, core);
  if (f.t1) lower_to(d, total1);
  if (f.t2) lower_to(d, total2);
}

}  // namespace

void KolvarDegradation(Real* d, const Real* dds, const Real* rdisc, const Int* degrid, const Logical* plyistape,
                       const Real* fa) {
  static constexpr Vec<4> default_fa{{0.3, 0.3, 0.5, 0.5}};
  Factors factors = Factors::filled(1.0);
  // The flags are read by comparisons with 1, the factors chosen by rdisc's
  // comparisons and lowered by min.
  if (!finite_inputs({{dds, 10, "dds"}, {rdisc, 1, "rdisc"}, {fa, 4, "fa"}}, "KolvarDegradation")) {
    Factors::zero().to(d);
    return;
  }
  const auto flags = Vec<10>::from(dds);
  // All-zero flags leave every factor at 1.
  if (!(flags == Vec<10>::zero())) {
    const PlyFailure failure(flags);
    const bool tape = *plyistape != 0;
    // A degrid outside 0-5 selects the general model, which reads rdisc as its fibre switch.
    if (*degrid >= 0 && *degrid <= 5)
      ply_discount(factors, failure, *degrid, tape, fa ? Vec<4>::from(fa) : default_fa);
    else
      general_model(factors, failure, *rdisc, tape);
    // Buckling: e.g. rdisc = 0.5 turns a factor of 0.3 into 0.15. An rdisc below eps first resets
    // every factor to eps, so each factor ends at eps times rdisc.
    if (failure.bk && *rdisc < 1.0) {
      if (*rdisc < eps) factors = Factors::filled(eps);
      for (Real& x : factors.v)
        if (x != 0.0) x *= *rdisc;
    }
  }
  factors.to(d);
}

void GetNyeDegradationMatrix(Real* d, const Real* degrf, const Int* ntens, const Int* psflag) {
  const Int n = *ntens;
  if (n <= 0) {
    record_error(kError, "Unsupported dimension in GetNyeDegradationMatrix");
    return;
  }
  auto D = mat(d, n, n);
  // Entries a case does not name stay 1, which leaves those couplings undamaged.
  std::fill_n(d, static_cast<Long>(n) * n, 1.0);
  const auto f = Vec<9>::from(degrf);
  const Real de11 = f(1), de12 = f(2), de22 = f(3), dg12 = f(4), dg13 = f(5), dg23 = f(6), de13 = f(7),
             de23 = f(8), de33 = f(9);
  switch (n) {
    case 3:
      D(1, 1) = de11;
      D(1, 2) = D(2, 1) = de12;
      D(2, 2) = de22;
      // For n = 3 the shear term sits at position 3.
      D(3, 3) = dg12;
      break;
    case 4:
    case 6:
      D(1, 1) = de11;
      D(1, 2) = D(2, 1) = de12;
      D(2, 2) = de22;
      D(4, 4) = dg12;
      // psflag = 0 stops at the in-plane terms; an absent psflag counts as 1.
      if (opt(psflag, 1) == 0) break;
      D(1, 3) = D(3, 1) = de13;
      D(2, 3) = D(3, 2) = de23;
      D(3, 3) = de33;
      if (n == 6) {
        D(5, 5) = dg13;
        D(6, 6) = dg23;
      }
      break;
    default:
      // Records the error but leaves the matrix filled with 1.
      record_error(kError, "Unsupported dimension in GetNyeDegradationMatrix");
  }
}

Real getaccumulateddamage(const Real* degr, const Real* nodmg, const Int* ndegr, const Int* nply) {
  const Int nd = *ndegr, np = *nply;
  // The floor of the logarithm would turn an infinite entry into a plausible
  // damage: an entry or a reference that is not finite is refused (result 0).
  const Long count = static_cast<Long>(std::max<Int>(nd, 0)) * std::max<Int>(np, 0);
  if (!finite_inputs({{nodmg, 1, "nodmg"}, {degr, count, "degr"}}, "getaccumulateddamage")) return 0.0;
  const auto t = mat(degr, std::max<Int>(nd, 0), std::max<Int>(np, 0));
  // A reference at or below eps means degr holds damages (residual 1 - d); otherwise degr holds
  // stiffnesses, which are divided by nodmg.
  const bool damage_values = *nodmg <= eps;
  Real total = 0.0;
  for (Int p = 1; p <= np; ++p) {
    Real ply = 0.0;
    for (Int i = 1; i <= nd; ++i) {
      const Real residual = damage_values ? 1.0 - t(i, p) : t(i, p) / *nodmg;
      // The floor at eps keeps the logarithm finite for a fully removed quantity.
      ply += std::log10(std::max(residual, eps));
    }
    // Each ply scores the sum of its log10 residuals divided by -20 nd; e.g. nd = 2 with damages
    // 0.9 and 0 gives residuals 0.1 and 1, a sum of -1 and a score of 0.025. The scores are then
    // averaged over the plies.
    total += ply / (-20.0 * nd);
  }
  return total / np;
}

}  // namespace qw
