// Mean-field homogenisation schemes of a unidirectional ply.
#include "mechanics/homogenisation.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/eshelby.hpp"
#include "mechanics/micromechanics_scheme.hpp"
#include "mechanics/volume_fractions.hpp"
#include "numerics/arithmetic_forms.hpp"
#include "numerics/linalg.hpp"

namespace qw {

using namespace micro;

namespace {

void clear(Real* eng) {
  for (int k = 0; k < 9; ++k) eng[k] = 0.0;
}

constexpr Int kMoriTanaka = 3, kMoriTanakaOneInversion = 4, kLielens = 5;
constexpr Int kLowerBound = 1, kInverseMoriTanaka = 2;

// Lielens' interpolation between the Mori-Tanaka tensor (the fibre in the
// matrix) and the inverse one, whose cylinder lies in the fibre host as in the
// upper bound.
Mat<6> lielens_concentration(const SchemeStart& s) {
  const Mat<6> mori_tanaka = concentration(cylinder_eshelby(s.ryz, s.num), s.cf, s.cm, s.vfi, &kMoriTanaka);
  const Mat<6> inverse = concentration(host_cylinder_eshelby(s.ryz, s.cf), s.cf, s.cm, s.vfi, &kInverseMoriTanaka);
  return LielensInterpolation(mori_tanaka, inverse, s.vfi);
}

// C = Cm + vfi (Cf - Cm) A with the concentration tensor of the given kind.
// The inverse scheme embeds the matrix in the fibre, so its cylinder lies in
// the fibre as host (the tensor of the transversely isotropic host, which for
// an isotropic fibre is that of the fibre's Poisson ratio); every other kind
// embeds the fibre in the matrix, and Lielens' scheme interpolates the two.
void concentration_scheme(const char* routine, Real* eng, const Real* fiberprops, const Real* matrixprops,
                          const Real* vf, const Real* vvoid, const Real* vint, const Real* interprops,
                          const Real* yzratio, const Int* voidtype, const Int* atype) {
  clear(eng);
  const auto s = start_scheme(routine, fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, yzratio);
  if (!s || one_material(eng, *s)) return;
  const SchemeResult r = compute_quietly([&] {
    Mat<6> a{};
    if (atype && *atype == kLielens) {
      a = lielens_concentration(*s);
    } else {
      const bool fibre_host = atype && *atype == kInverseMoriTanaka;
      const Mat<6> e = fibre_host ? host_cylinder_eshelby(s->ryz, s->cf) : cylinder_eshelby(s->ryz, s->num);
      a = concentration(e, s->cf, s->cm, s->vfi, atype);
    }
    return inv(s->cm + s->vfi * ((s->cf - s->cm) * a));
  });
  finish_scheme(routine, eng, 9, *s, r);
}

// The most rounds of the self-consistent iteration run whatever maxit asks,
// and the smallest damping tried before the iteration is given up.
constexpr Int kMaxRounds = 10000;
constexpr Real kMinDamping = 1e-6;
// A change of the concentration tensor within this share of its largest entry
// (64 units of rounding) is no change: the tensor is a fixed point in floating
// point whatever the threshold asks.
constexpr Real kRoundingChange = 64.0 * kEpsilon;
// The plain substitution counts as not contracting once a change exceeds this
// many times the smallest change so far (a passing rise is no divergence).
constexpr Real kDivergentGrowth = 2.0;

// One round of the self-consistent iteration: the tensor of the host built
// from `trial`, and its step away from `trial`.
struct Round {
  Mat<6> tensor, step;
  Real change = 0.0;  // largest entry of |step|
  bool finite = true;
  bool fixed_point = false;  // a change within rounding of the tensor
  bool converged = false;    // every entry within the threshold, or a floating-point fixed point
};

Round evaluate_round(const Mat<6>& tensor, const Mat<6>& trial, Real tol) {
  Round r{tensor, tensor - trial};
  bool within = true;
  Real largest = 0.0;
  for (int j = 1; j <= 6; ++j) {
    for (int i = 1; i <= 6; ++i) {
      const Real d = std::abs(r.step(i, j));
      if (!(d <= tol)) within = false;
      if (!std::isfinite(tensor(i, j))) r.finite = false;
      r.change = std::max(r.change, d);
      largest = std::max(largest, std::abs(tensor(i, j)));
    }
  }
  r.fixed_point = r.finite && r.change <= kRoundingChange * largest;
  r.converged = r.finite && (within || r.fixed_point);
  return r;
}

// Aitken's update of the damping from the steps of two successive rounds:
// the damping that would have cancelled the change of step between them,
// kept within (0, 1]. The steps enter as vectors of their 36 entries.
Real aitken_damping(Real omega, const Mat<6>& last_step, const Mat<6>& step) {
  const auto last = Vec<36>::from(last_step.data()), rise = Vec<36>::from(step.data()) - last;
  const Real norm = dot(rise, rise);
  if (!(norm > 0.0)) return omega;
  const Real next = -omega * dot(last, rise) / norm;
  return std::clamp(next, kMinDamping, 1.0);
}

// The symmetric part of c admits a Cholesky factor.
bool positive_definite(const Mat<6>& c) {
  Mat<6> sym{}, factor{};
  MatrixSymmetrize(c.data(), sym.data(), &kSix);
  CholeskyFactorization(sym.data(), factor.data(), &kSix);
  return factor(1, 1) != kCholeskyFailed;
}

// The self-consistent update of a host: the phases' stiffnesses averaged
// with their concentration tensors in the host, weighted by their fractions,
// as weights, (wf Cf + wm Cm)(wf + wm)^-1. For isotropic phases the
// transverse bulk and shear moduli of the new host are means of the phases'
// with positive weights: the iteration stays between the phases, on the
// branch of the self-consistent solution, where the substitution into
// Cm + vf (Cf - Cm) A runs off it for stiff fibres at large fractions. Its
// fixed point is the scheme's: there wf + wm = I.
Mat<6> phase_average(const Mat<6>& wf, const Mat<6>& cf, const Mat<6>& wm, const Mat<6>& cm) {
  return (cf * wf + cm * wm) * inv(wf + wm);
}

// The self-consistent host C by the phase average from the matrix: Af, Am
// the dilute tensors of fibre and matrix cylinders in C, the next host is
// phase_average(vf Af, Cf, vm Am, Cm). It contracts slowly for stiff fibres at
// large fractions: it has converged when the distance left to the fixed point
// (the change of Af times rate / (1 - rate), with the rate of the last two
// changes) is within the threshold, or the change within rounding. True when
// converged within `rounds` rounds, the host then in `host`.
bool self_consistent_host(const SchemeStart& s, Int rounds, Real tol, Mat<6>& host) {
  const ErrorWatch quiet(false);
  const Int dilute = 0;
  const auto tensor_in = [&](const Mat<6>& c, const Mat<6>& phase, Real fraction) {
    return concentration(host_cylinder_eshelby(s.ryz, c), phase, c, fraction, &dilute);
  };
  Mat<6> c = s.cm, fibre{};
  Real last_change = kHuge;
  for (Int i = 1; i <= rounds; ++i) {
    const Round r = evaluate_round(tensor_in(c, s.cf, s.vfi), fibre, tol);
    if (!r.finite) return false;
    fibre = r.tensor;
    c = phase_average(s.vfi * fibre, s.cf, s.vmi * tensor_in(c, s.cm, s.vmi), s.cm);
    if (quiet.met() || !all_finite(c.data(), 36)) return false;
    host = c;
    const Real rate = r.change / last_change;
    last_change = r.change;
    if (i > 1 && (r.fixed_point || (rate < 1.0 && r.change * rate <= (1.0 - rate) * tol))) return true;
  }
  return false;
}

}  // namespace

void Dilute(Real* es, const Real* fiberprops, const Real* matrixprops, const Real* vf,
            const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
            const Int* voidtype) {
  concentration_scheme("Dilute", es, fiberprops, matrixprops, vf, vvoid, vint, interprops, yzratio, voidtype,
                       nullptr);
}

void MoriTanaka(Real* mt, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
                const Int* voidtype) {
  concentration_scheme("MoriTanaka", mt, fiberprops, matrixprops, vf, vvoid, vint, interprops, yzratio, voidtype,
                       &kMoriTanaka);
}

void Chow(Real* cw, const Real* fiberprops, const Real* matrixprops, const Real* vf,
          const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
          const Int* voidtype) {
  concentration_scheme("Chow", cw, fiberprops, matrixprops, vf, vvoid, vint, interprops, yzratio, voidtype,
                       &kMoriTanakaOneInversion);
}

void Lielens(Real* li, const Real* fiberprops, const Real* matrixprops, const Real* vf,
             const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
             const Int* voidtype) {
  concentration_scheme("Lielens", li, fiberprops, matrixprops, vf, vvoid, vint, interprops, yzratio, voidtype,
                       &kLielens);
}

void HashinShtrikman(Real* hs, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                     const Int* luflag, const Real* vvoid, const Real* vint, const Real* interprops,
                     const Real* yzratio, const Int* voidtype) {
  concentration_scheme("HashinShtrikman", hs, fiberprops, matrixprops, vf, vvoid, vint, interprops, yzratio,
                       voidtype, *luflag <= 0 ? &kLowerBound : &kInverseMoriTanaka);
}

// The Mori-Tanaka value written through the equivalent inclusion.
void Mura(Real* ma, const Real* fiberprops, const Real* matrixprops, const Real* vf,
          const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
          const Int* voidtype) {
  clear(ma);
  const auto s = start_scheme("Mura", fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, yzratio);
  if (!s || one_material(ma, *s)) return;
  const SchemeResult r = compute_quietly([&] {
    const Mat<6> ecyl = cylinder_eshelby(s->ryz, s->num);
    const Mat<6> diff = s->cf - s->cm;
    const Mat<6> x = inv(s->cm + s->vmi * (diff * ecyl));
    return inv(s->cm * x * (s->cm + diff * (s->vmi * ecyl + s->vfi * Mat<6>::identity())));
  });
  finish_scheme("Mura", ma, 9, *s, r);
}

// The self-consistent host is C = Cm + vfi (Cf - Cm) A(C), A(C) the dilute
// concentration tensor of the fibre in the host C. Writing the host through
// the tensor t it is built from, host(t) = Cm + vfi (Cf - Cm) t, the scheme is
// the fixed point t = A(host(t)). The plain substitution t <- A(host(t))
// contracts for stiff fibres. For soft fibres the map overshoots (a strongly
// negative slope): once a change exceeds twice the smallest one, or the next
// host is not positive definite, the iteration goes back to the round of the
// smallest change and continues damped, t <- (1 - omega) t + omega A(host(t)),
// with Aitken's damping from round to round; a damped step that leaves the
// positive definite hosts or gives a tensor that is not finite is halved, and
// once the halving passes the smallest damping the iteration ends at its last
// positive definite point.
void CSCS(Real* sc, const Real* fiberprops, const Real* matrixprops, const Real* vf,
          const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
          const Int* voidtype, const Int* maxit, const Real* threshold) {
  clear(sc);
  // The iteration ends on a comparison with the threshold, which a NaN never passes.
  if (!finite_inputs({{threshold, 1, "threshold"}}, "CSCS")) return;
  const auto s = start_scheme("CSCS", fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, yzratio);
  if (!s || one_material(sc, *s)) return;
  const Real tol = opt(threshold, 1e-08);
  const Int nmax = opt(maxit, 200);
  const Mat<6> diff = s->cf - s->cm;
  const auto host_of = [&](const Mat<6>& t) { return s->cm + s->vfi * (diff * t); };
  const Int dilute = 0;
  const auto tensor_in = [&](const Mat<6>& host) {
    return concentration(host_cylinder_eshelby(s->ryz, host), s->cf, host, s->vfi, &dilute);
  };
  Mat<6> trial{};  // the tensor the next host is built from (zero: the matrix)
  if (nmax <= 0) {
    record_error(kError, "No rounds allowed: maxit not positive.");
    engineering_constants(sc, inv(host_of(trial)));
    return;
  }
  Mat<6> base{}, base_step{};  // the damped iteration's last point and its step
  Round best{};
  best.change = kHuge;
  bool damped = false, converged = false, finite_start = true;
  Real omega = 1.0;
  const Int rounds = std::min(nmax, kMaxRounds);
  for (Int i = 1; i <= rounds; ++i) {
    const Round r = evaluate_round(tensor_in(host_of(trial)), trial, tol);
    if (r.converged) {
      trial = r.tensor;
      converged = true;
      break;
    }
    if (!damped) {
      if (r.finite && r.change < best.change) {
        best = r;
        base = trial;
      }
      if (r.finite && r.change <= kDivergentGrowth * best.change && positive_definite(host_of(r.tensor))) {
        trial = r.tensor;  // the plain substitution
        continue;
      }
      if (best.change == kHuge) {  // the dilute tensor in the matrix is not finite
        finite_start = false;
        break;
      }
      damped = true;  // from the round of the smallest change, half a step first
      base_step = best.step;
      omega = 0.5;
    } else if (!r.finite) {
      omega /= 2.0;  // from the same point, a shorter step
    } else {
      omega = aitken_damping(omega, base_step, r.step);
      base = trial;
      base_step = r.step;
    }
    trial = base + omega * base_step;
    while (omega >= kMinDamping && !positive_definite(host_of(trial))) {
      omega /= 2.0;
      trial = base + omega * base_step;
    }
    if (omega < kMinDamping) {  // no damped step stays positive definite
      trial = base;
      break;
    }
  }
  // Unconverged, the self-consistent host by the iteration that stays on its
  // branch, in as many rounds. Unconverged again, the estimate is the last
  // positive definite host the substitution had reached, noted once it has
  // passed the checks of a result; without a finite first estimate, the
  // matrix.
  Mat<6> estimate = host_of(trial);
  if (finite_start && !converged) {
    Mat<6> host{};
    converged = self_consistent_host(*s, rounds, tol, host);
    if (converged) estimate = host;
  }
  if (!finite_start) {
    record_error(kError, "No finite self-consistent estimate.", " Check the phase properties.");
    engineering_constants(sc, inv(estimate));
  } else if (finish_scheme("CSCS", sc, 9, *s, compute_quietly([&] { return inv(estimate); })) && !converged) {
    record_error(kNote, "Self-consistent scheme not converged.", " The last estimate is returned.");
  }
}

void Reuss(Real* rs, const Real* fiberprops, const Real* matrixprops, const Real* vf,
           const Real* vvoid, const Real* vint, const Real* interprops, const Int* voidtype) {
  clear(rs);
  const auto s = start_scheme("Reuss", fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, nullptr,
                              PhaseForm::kComplianceOnly);
  if (!s || one_material(rs, *s)) return;
  finish_scheme("Reuss", rs, 9, *s, {s->sm + s->vfi * (s->sf - s->sm)});
}

void Voigt(Real* vt, const Real* fiberprops, const Real* matrixprops, const Real* vf,
           const Real* vvoid, const Real* vint, const Real* interprops, const Int* voidtype) {
  clear(vt);
  const auto s = start_scheme("Voigt", fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, nullptr);
  if (!s || one_material(vt, *s)) return;
  finish_scheme("Voigt", vt, 9, *s, compute_quietly([&] { return inv(s->cm + s->vfi * (s->cf - s->cm)); }));
}

// cmt = (v0 c0 + sum_k v_k C_k T_k)(v0 I + sum_k v_k T_k)^-1, T_k the dilute
// tensor of phase k in c0 and v0 = 1 - sum_k v_k.
void GeneralizedMoriTanaka(Real* cmt, const Real* cinc, const Real* eshinc, const Real* vinc,
                           const Real* c0, const Int* ninc) {
  const Int n = *ninc;
  // An infinite entry inverts to a plausible 0.
  const Long phases = 36 * Long{std::max<Int>(n, 0)};
  if (!FractionArrayUsable("GeneralizedMoriTanaka", "vinc", vinc, n) ||
      !finite_inputs({{cinc, phases, "cinc"}, {eshinc, phases, "eshinc"}, {c0, 36, "c0"}}, "GeneralizedMoriTanaka")) {
    Mat<6>{}.to(cmt);
    return;
  }
  const Mat<6> C0 = Mat<6>::from(c0), S0 = inv(C0), I = Mat<6>::identity();
  Real total = 0.0;
  Mat<6> weights{}, stiffness{};
  for (Int k = 0; k < n; ++k) {
    const Mat<6> ck = Mat<6>::from(cinc + 36 * static_cast<std::ptrdiff_t>(k));
    const Mat<6> ek = Mat<6>::from(eshinc + 36 * static_cast<std::ptrdiff_t>(k));
    const Mat<6> dilute = inv(I + ek * S0 * (ck - C0));
    total += vinc[k];
    weights = weights + vinc[k] * dilute;
    stiffness = stiffness + vinc[k] * (ck * dilute);
  }
  const Real v0 = 1.0 - total;
  ((v0 * C0 + stiffness) * inv(v0 * I + weights)).to(cmt);
}

}  // namespace qw
