// Mean-field homogenisation schemes of a unidirectional ply.
#include "mechanics/homogenisation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "core/error_record.hpp"
#include "mechanics/eshelby.hpp"
#include "mechanics/micromechanics_scheme.hpp"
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

// C = Cm + vfi (Cf - Cm) A with the concentration tensor of the given kind.
// The inverse scheme embeds the matrix in the fibre, so its cylinder lies in
// the fibre as host (the tensor of the transversely isotropic host, which for
// an isotropic fibre is that of the fibre's Poisson ratio); every other kind
// embeds the fibre in the matrix.
void concentration_scheme(Real* eng, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                          const Real* vvoid, const Real* vint, const Real* interprops,
                          const Real* yzratio, const Int* voidtype, const Int* atype) {
  clear(eng);
  const auto s = start_scheme(fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, yzratio);
  if (!s) return;
  const bool fibre_host = atype && *atype == kInverseMoriTanaka;
  const M6 e = fibre_host ? host_cylinder_eshelby(s->ryz, s->cf) : cylinder_eshelby(s->ryz, s->num);
  const M6 a = concentration(e, s->cf, s->cm, s->vfi, atype);
  const M6 c = s->cm + s->vfi * ((s->cf - s->cm) * a);
  engineering_constants(eng, inv(c));
}

// Rounds of the self-consistent iteration kept to recognise a cycle, and the
// most rounds run whatever maxit asks.
constexpr Int kRecentRounds = 32;
constexpr Int kMaxRounds = 10000;

std::size_t round_slot(Int round) { return static_cast<std::size_t>(round % kRecentRounds); }

// The p (1 to kRecentRounds) with a equal to the tensor of round i - p, or 0.
Int repeat_period(const std::array<M6, kRecentRounds>& recent, const M6& a, Int i) {
  for (Int p = 1; p <= kRecentRounds && p < i; ++p)
    if (recent[round_slot(i - p)] == a) return p;
  return 0;
}

// The symmetric part of c admits a Cholesky factor.
bool positive_definite(const M6& c) {
  M6 sym{}, factor{};
  MatrixSymmetrize(c.data(), sym.data(), &kSix);
  CholeskyFactorization(sym.data(), factor.data(), &kSix);
  return factor[0] != kCholeskyFailed;
}

}  // namespace

void Dilute(Real* es, const Real* fiberprops, const Real* matrixprops, const Real* vf,
            const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
            const Int* voidtype) {
  concentration_scheme(es, fiberprops, matrixprops, vf, vvoid, vint, interprops, yzratio, voidtype,
                       nullptr);
}

void MoriTanaka(Real* mt, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
                const Int* voidtype) {
  concentration_scheme(mt, fiberprops, matrixprops, vf, vvoid, vint, interprops, yzratio, voidtype,
                       &kMoriTanaka);
}

void Chow(Real* cw, const Real* fiberprops, const Real* matrixprops, const Real* vf,
          const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
          const Int* voidtype) {
  concentration_scheme(cw, fiberprops, matrixprops, vf, vvoid, vint, interprops, yzratio, voidtype,
                       &kMoriTanakaOneInversion);
}

void Lielens(Real* li, const Real* fiberprops, const Real* matrixprops, const Real* vf,
             const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
             const Int* voidtype) {
  concentration_scheme(li, fiberprops, matrixprops, vf, vvoid, vint, interprops, yzratio, voidtype,
                       &kLielens);
}

void HashinShtrikman(Real* hs, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                     const Int* luflag, const Real* vvoid, const Real* vint, const Real* interprops,
                     const Real* yzratio, const Int* voidtype) {
  concentration_scheme(hs, fiberprops, matrixprops, vf, vvoid, vint, interprops, yzratio, voidtype,
                       *luflag <= 0 ? &kLowerBound : &kInverseMoriTanaka);
}

// The Mori-Tanaka value written through the equivalent inclusion.
void Mura(Real* ma, const Real* fiberprops, const Real* matrixprops, const Real* vf,
          const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
          const Int* voidtype) {
  clear(ma);
  const auto s = start_scheme(fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, yzratio);
  if (!s) return;
  const M6 ecyl = cylinder_eshelby(s->ryz, s->num);
  const M6 diff = s->cf - s->cm;
  const M6 x = inv(s->cm + s->vmi * (diff * ecyl));
  const M6 c = s->cm * x * (s->cm + diff * (s->vmi * ecyl + s->vfi * identity()));
  engineering_constants(ma, inv(c));
}

void CSCS(Real* sc, const Real* fiberprops, const Real* matrixprops, const Real* vf,
          const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
          const Int* voidtype, const Int* maxit, const Real* threshold) {
  clear(sc);
  const auto s = start_scheme(fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, yzratio);
  if (!s) return;
  const Real tol = opt(threshold, 1e-08);
  const Int nmax = opt(maxit, 200);
  const M6 diff = s->cf - s->cm;
  const Int host_shape = kCylinderInTransverseHost, dilute = 0;
  const Real no_nu = 0.0;
  M6 host = s->cm, a{}, previous{};
  // The rounds are deterministic: once a tensor repeats that of an earlier
  // round, the rounds between them repeat for ever, so the tensor of round
  // nmax is known without running them. Past kMaxRounds an iteration that has
  // neither converged nor repeated is not going to: it ends there. It ends
  // unconverged too once a tensor is not finite or the host loses its positive
  // definiteness (soft fibres at high fractions make the substitution diverge).
  std::array<M6, kRecentRounds> recent{};
  const Int rounds = std::min(nmax, kMaxRounds);
  bool converged = nmax <= 0;
  for (Int i = 1; i <= rounds; ++i) {
    M6 e{};
    GetEshelbyTensor(e.data(), &host_shape, &s->ryz, &no_nu, host.data());
    a = concentration(e, s->cf, host, s->vfi, &dilute);
    converged = true;
    bool finite = true;
    for (int k = 0; k < 36; ++k) {
      if (!(std::abs(a[k] - previous[k]) <= tol)) converged = false;
      if (!std::isfinite(a[k])) finite = false;
    }
    if (converged || a == previous) {  // an exact repeat is a fixed point whatever the threshold
      converged = true;
      break;
    }
    if (!finite) break;
    if (const Int period = repeat_period(recent, a, i); period > 0) {
      const Int first = i - period;  // a equals the tensor of round first
      a = recent[round_slot(first + (nmax - first) % period)];
      break;
    }
    recent[round_slot(i)] = a;
    host = s->cm + s->vfi * (diff * a);
    previous = a;
    if (!positive_definite(host)) break;  // the iteration has left every physical host
  }
  if (!converged)
    record_error(kNote, "No convergence in the self-consistent scheme,", " the last estimate is returned.");
  engineering_constants(sc, inv(s->cm + s->vfi * (diff * a)));
}

void Reuss(Real* rs, const Real* fiberprops, const Real* matrixprops, const Real* vf,
           const Real* vvoid, const Real* vint, const Real* interprops, const Int* voidtype) {
  clear(rs);
  const auto s = start_scheme(fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, nullptr);
  if (!s) return;
  engineering_constants(rs, s->sm + s->vfi * (s->sf - s->sm));
}

void Voigt(Real* vt, const Real* fiberprops, const Real* matrixprops, const Real* vf,
           const Real* vvoid, const Real* vint, const Real* interprops, const Int* voidtype) {
  clear(vt);
  const auto s = start_scheme(fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, nullptr);
  if (!s) return;
  engineering_constants(vt, inv(s->cm + s->vfi * (s->cf - s->cm)));
}

// cmt = (v0 c0 + sum_k v_k C_k T_k)(v0 I + sum_k v_k T_k)^-1, T_k the dilute
// tensor of phase k in c0 and v0 = 1 - sum_k v_k.
void GeneralizedMoriTanaka(Real* cmt, const Real* cinc, const Real* eshinc, const Real* vinc,
                           const Real* c0, const Int* ninc) {
  const Int n = *ninc;
  const M6 C0 = load(c0), S0 = inv(C0), I = identity();
  Real total = 0.0;
  M6 weights{}, stiffness{};
  for (Int k = 0; k < n; ++k) {
    const M6 ck = load(cinc + 36 * static_cast<std::ptrdiff_t>(k));
    const M6 ek = load(eshinc + 36 * static_cast<std::ptrdiff_t>(k));
    const M6 dilute = inv(I + ek * S0 * (ck - C0));
    total += vinc[k];
    weights = weights + vinc[k] * dilute;
    stiffness = stiffness + vinc[k] * (ck * dilute);
  }
  const Real v0 = 1.0 - total;
  store((v0 * C0 + stiffness) * inv(v0 * I + weights), cmt);
}

}  // namespace qw
