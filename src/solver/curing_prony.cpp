#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/lamina_stress_update.hpp"
#include "mechanics/prony_relaxation.hpp"
#include "solver/curing.hpp"
#include "solver/curing_cure.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {
namespace {

constexpr Real kGlassyBelow = 273.15;
constexpr Real kRelaxedFrom = 573.15;
namespace e = curing::entry;

enum Series { kC11, kC12, kC22, kC23, kC44, kSeries };

// One block of internal variables: the stress component it acts on, its
// driving strain component, its series, its shift factor (1 or 2), its weight.
struct Block {
  int stress, strain;
  Series series;
  int shift;
  Real weight;
};
constexpr std::array<Block, 13> kBlocks{{
    {1, 1, kC11, 1, 1.0}, {1, 2, kC12, 2, 1.0}, {1, 3, kC12, 2, 1.0},    // c11 c12 c13
    {2, 1, kC12, 1, 1.0}, {2, 2, kC22, 2, 1.0}, {2, 3, kC23, 2, 1.0},    // c21 c22 c23
    {3, 1, kC12, 1, 1.0}, {3, 2, kC23, 2, 1.0}, {3, 3, kC22, 2, 1.0},    // c31 c32 c33
    {4, 4, kC44, 2, 1.0}, {5, 5, kC44, 2, 1.0},                          // c44 c55
    {6, 6, kC22, 2, 0.5}, {6, 6, kC23, 2, -0.5},                         // c661 c662
}};

struct Term {
  Real g, tau;
};

enum class Regime { kGlassy, kViscoelastic, kRelaxed };

constexpr std::array<const char*, kSeries> kSeriesNames{"C11", "C12", "C22", "C23", "C44"};

// Series a material can have: no negative weight or relaxation time, and the
// weights of a series summing to at most 1 (to the rounding of their sum), so
// that no constant relaxes below zero. Otherwise records -2 naming the series
// and the term (the record's two integers: series 1-5, term from 1) and
// returns false.
bool series_usable(const std::array<std::vector<Term>, kSeries>& terms) {
  for (int s = 0; s < kSeries; ++s) {
    Real sum = 0.0;
    const Real allowed = 1.0 + Real(terms[s].size()) * std::numeric_limits<Real>::epsilon();
    for (std::size_t k = 0; k < terms[s].size(); ++k) {
      const Term& term = terms[s][k];
      sum += term.g;
      const char* fault = term.tau < 0.0 ? "negative relaxation time"
                          : term.g < 0.0 ? "negative weight"
                          : sum > allowed ? "weights above 1"
                                          : nullptr;
      if (!fault) continue;
      char what[80];
      std::snprintf(what, sizeof what, "umat_prony: %s in term %zu of %s.", fault, k + 1, kSeriesNames[s]);
      record_error(kError, what, {}, {s + 1, static_cast<Int>(k + 1)});
      return false;
    }
  }
  return true;
}

// Transversely isotropic stiffness about axis 1 in Nye order.
Mat<6> stiffness(const std::array<Real, kSeries>& c) {
  Mat<6> m;
  m(1, 1) = c[kC11];
  m(1, 2) = m(2, 1) = m(1, 3) = m(3, 1) = c[kC12];
  m(2, 2) = m(3, 3) = c[kC22];
  m(2, 3) = m(3, 2) = c[kC23];
  m(4, 4) = m(5, 5) = c[kC44];
  m(6, 6) = 0.5 * (c[kC22] - c[kC23]);
  return m;
}

// The groups (C1, C2, A, dT) of set 8 the shift factors read, up to two, read
// until the first unset entry: the first group for a1, the second for a2
// when it is given whole, else the first again. 0 without a whole first group
// (the times are then not shifted).
Int shift_entries(const curing::CureSets& sets) {
  Int given = 0;
  while (given < std::min<Int>(sets.c, 8) && sets.at(8, given + 1) != kHuge) ++given;
  return given;
}
int group_start(int j, Int given) { return (j == 2 && given >= 8) ? 5 : 1; }

// A group whose shift function has its pole in its range, T - Tg + C2 = 0 at
// a temperature above Tref = Tg + dT (that is dT <= -C2, whatever Tg), or whose
// values are not finite, records -2 naming the group and gives false: near
// the pole the factor overflows (a stress of not-a-number) or vanishes (a
// log10 of -inf in the state).
bool shift_groups_usable(const curing::CureSets& sets) {
  const Int given = shift_entries(sets);
  if (given < 4) return true;
  for (int j = 1; j <= (given >= 8 ? 2 : 1); ++j) {
    const int first = group_start(j, given);
    const Real c1 = sets.at(8, first), c2 = sets.at(8, first + 1), act = sets.at(8, first + 2),
               dt = sets.at(8, first + 3);
    const bool finite = std::isfinite(c1) && std::isfinite(c2) && std::isfinite(act) && std::isfinite(dt);
    if (finite && dt + c2 > 0.0) continue;
    char what[80];
    std::snprintf(what, sizeof what, "umat_prony: shift group %d of curing set 8 %s.", j,
                  finite ? "has its pole in range (dT <= -C2)" : "not finite");
    record_error(kError, what, {}, {8, j}, {c2, dt});
    return false;
  }
  return true;
}

// log10 of the two shift factors of the master curve around Tg (0 without a
// whole first group). Their denominators are positive in a usable group.
Vec<2> shift_exponents(const curing::CureSets& sets, Real t, Real tg) {
  const Int given = shift_entries(sets);
  Vec<2> x{{0.0, 0.0}};
  if (given < 4) return x;
  for (int j = 1; j <= 2; ++j) {
    const int first = group_start(j, given);
    const Real c1 = sets.at(8, first), c2 = sets.at(8, first + 1), act = sets.at(8, first + 2);
    const Real tref = tg + sets.at(8, first + 3);
    if (t > tref)
      x(j) = -c1 * (t - tg) / (t - tg + c2);
    else
      x(j) = (1.0 / t - 1.0 / tref) * act - c1 * (tref - tg) / (tref - tg + c2);
  }
  return x;
}

}  // namespace

void umat_prony(Real* stress, Real* svar, Real* ddsdde, Real* /*sse*/, Real* /*spd*/, Real* /*scd*/,
                Real* /*rpl*/, Real* /*ddsddt*/, Real* /*drplde*/, Real* /*drpldt*/,
                const Real* stran, const Real* dstran, const Real* /*time*/, const Real* dtime, const Real* temp,
                const Real* /*dtemp*/, const Real* /*predef*/, const Real* /*dpred*/, const char* cmname,
                const Int* ndi, const Int* nshr, const Int* ntens, const Int* nstatv, const Real* props,
                const Int* nprops, const Real* /*coords*/, const Real* /*drot*/, Real* /*pnewdt*/,
                const Real* /*celent*/, const Real* /*dfgrd0*/, const Real* /*dfgrd1*/, const Int* /*noel*/,
                const Int* /*npt*/, const Int* /*kslay*/, const Int* /*kspt*/, const Int* /*jstep*/,
                const Int* /*kinc*/, TextLen cmname_len) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "umat_prony")) return;
  if (!check_point_inputs(stress, ddsdde, *ntens, stran, dstran, svar, *nstatv, "umat_prony",
                          {.props = props, .nprops = *nprops, .temp = temp, .dtime = dtime})) return;
  // Layout of the properties and the internal variables, checked before use.
  // props: the term count of each series (1-5), its instantaneous value
  // (6-10), then the (g, tau) pairs series by series.
  std::array<Int, kSeries> npc{};
  bool usable = *ntens == 6 && *nstatv >= curing::kStateLength && *nprops >= 10;
  const auto P = vec(props, *nprops);
  Long pairs = 0;
  for (int s = 0; usable && s < kSeries; ++s) {
    const Real count = P(1 + s);
    usable = count >= 0.0 && count < 500.0;
    npc[s] = usable ? static_cast<Int>(count) : 0;
    pairs += npc[s];
  }
  std::array<Int, kSeries> block_count{};
  for (const Block& b : kBlocks) block_count[b.series] += 1;
  Long variables = 0;
  for (int s = 0; s < kSeries; ++s) variables += Long(block_count[s]) * npc[s];
  if (!usable || 10 + 2 * pairs > *nprops || e::kFirstVariable + variables > e::kTangent) {
    record_error(kError, "umat_prony: properties or state variables do not hold the Prony series", ".",
                 {*ntens, *nstatv});
    zero_stress_and_tangent(stress, ddsdde, *ntens);
    return;
  }
  std::array<Real, kSeries> c0{};
  std::array<std::vector<Term>, kSeries> terms;
  Int next = 11;  // the first pair
  for (int s = 0; s < kSeries; ++s) {
    c0[s] = P(6 + s);
    for (Int k = 0; k < npc[s]; ++k, next += 2) terms[s].push_back({P(next), P(next + 1)});
  }
  if (!series_usable(terms)) {
    zero_stress_and_tangent(stress, ddsdde, *ntens);
    return;
  }
  const Real t = *temp, dt = *dtime;
  const Regime regime = t >= kRelaxedFrom ? Regime::kRelaxed : t >= kGlassyBelow ? Regime::kViscoelastic
                                                                                 : Regime::kGlassy;
  curing::CureSets sets;  // the master curve is needed between the two limits only
  if (regime == Regime::kViscoelastic &&
      (!curing::find_cure_sets(sets, cmname, cmname_len, 1, "umat_prony") || !shift_groups_usable(sets))) {
    zero_stress_and_tangent(stress, ddsdde, *ntens);
    return;
  }

  const Vec<6> strain = Vec<6>::from(stran) + Vec<6>::from(dstran);
  const auto sv = vec(svar, curing::kStateLength);
  // The state keeps log10 of the factors, finite also where the factor
  // itself overflows or vanishes.
  Vec<2> a{{1.0, 1.0}};
  if (regime == Regime::kViscoelastic) {
    const Vec<2> x = shift_exponents(sets, t, sv(e::kGlassTransition));
    for (int j = 1; j <= 2; ++j) a(j) = std::pow(10.0, x(j));
    sv(e::kShiftFactors) = x(1);
    sv(e::kShiftFactors + 1) = x(2);
  }
  // Each internal variable q of a term (g, tau) goes its share of the way to
  // its relaxed value g C e over the increment: none in the glassy regime, all
  // of it in the relaxed one, the implicit Maxwell step in between. The stress
  // follows the change of the internal variables in every regime, so that it
  // stays C0 e - sum q (C_inf e once relaxed, also after cooling again). The
  // tangent is the derivative of this update: each block takes its share from
  // the entry (stress, driving strain) with its own shift factor, so blocks of
  // one series with different factors make it unsymmetric.
  const Mat<6> c_inst = stiffness(c0);
  Mat<6> tangent = c_inst;
  Vec<6> relaxation;
  Int q = e::kFirstVariable;  // walks the blocks in storage order
  for (const Block& b : kBlocks) {
    const Real shift = a(b.shift);
    const Real driving = b.weight * strain(b.strain);
    for (const Term& term : terms[b.series]) {
      const Real qold = sv(q);
      Real share = 0.0;
      if (regime == Regime::kRelaxed) {
        share = 1.0;
        sv(q) = term.g * c0[b.series] * driving;
      } else if (regime == Regime::kViscoelastic && !(term.tau > 0.0 && std::isinf(term.tau * shift))) {
        // A shifted relaxation time that overflows is taken as its limit: a
        // term with memory then does not relax in the increment (share 0, as
        // left by the test); one without memory relaxes at once whatever
        // the factor.
        const Real finite_shift = std::isinf(shift) ? 1.0 : shift;
        share = RelaxedShare(term.tau, finite_shift, dt);
        sv(q) = Relaxation(&qold, &term.tau, &finite_shift, &dt, &c0[b.series], &term.g, &driving);
      }
      relaxation(b.stress) += sv(q) - qold;
      tangent(b.stress, b.strain) -= b.weight * term.g * c0[b.series] * share;
      ++q;
    }
  }
  const Int three = 3, six = 6;
  const Logical incremental = 0, engineering = 0;
  GetStressVector(stress, c_inst.data(), stran, dstran, &three, &six, &incremental, &engineering);
  (Vec<6>::from(stress) - relaxation).to(stress);
  tangent.to(ddsdde);
  sv(e::kTangent) = tangent(1, 1);
  sv(e::kTangent + 1) = tangent(2, 2);
}

}  // namespace qw
