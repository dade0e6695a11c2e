// The cycle jump of the Shokrieh fatigue law held short of the ply's own
// failure. The permitted jump of a component watches the fall of the strength
// and the stiffness of its governing sense by a tolerance; the failure rules
// also read the factors of the other sense, the consumed lives and the failure
// indices with the residual strengths, so a jump that each component permits
// may still carry the ply far past the cycle at which those rules fail it.
// The jump is therefore tried: the next block is degraded on copies as its end
// will degrade it, and the failure rules are asked about the result.
#include <cmath>

#include "failure/shokrieh_state.hpp"

namespace qw::shokrieh {

namespace {

// The damage of the ply: consumed lives, stiffness factors and strength
// factors (paired order).
struct Damage {
  Vec<6> rellife, de;
  Vec<9> df;
};

// The damage after `cycles` more cycles of the last cycle: the degradation
// that the end of a block of that size will apply.
Damage after_block(const Call& c, const PlyParameters& ev, Real cycles) {
  Damage d{c.rellife, c.de, c.df};
  const Real n = c.n + cycles;
  for (int i = 1; i <= 6; ++i) {
    Real cjump_nf = 0.0;
    degrade_component(c, ev, i, n, cycles, d.rellife(i), d.de(i), d.df, cjump_nf, false);
  }
  return d;
}

// The stress of the last cycle at its peaks and at its bottoms, from the
// recorded ratios to the tensile strengths (shear by magnitude).
struct CycleStresses {
  Vec<6> peak, bottom;
};

CycleStresses cycle_stresses(const Call& c) {
  CycleStresses s;
  for (int i = 1; i <= 6; ++i) {
    const Real strength = c.ply.xprops(TensionEntry(i));
    s.peak(i) = c.sig_peak_t(i) * strength;
    s.bottom(i) = c.sig_bot_t(i) * strength;
  }
  return s;
}

bool finite(const Vec<6>& x) {
  for (int i = 1; i <= 6; ++i)
    if (!std::isfinite(x(i))) return false;
  return true;
}

// Whether the failure indices of the stress reach 1, for a mode that has not
// failed yet, with the residual strengths dxprops. Strengths that the criteria
// would refuse (their error is the in-cycle update's to record) and stresses
// that are not numbers are not judged.
bool indices_fail(const Call& c, const Vec<6>& stress, const Vec<9>& dxprops) {
  for (int k : {1, 2, 3, 4, 7})
    if (!(std::fabs(dxprops(k)) > 0.0 && std::isfinite(dxprops(k)))) return false;
  if (!finite(stress)) return false;
  Real angle = 0.0;   // not negative: the trial records no fracture angle
  const FailureIndices g = ply_failure_indices(stress.data(), dxprops, &angle);
  return (c.g_f < 1.0 && g.fibre >= 1.0) || (c.g_m < 1.0 && g.matrix >= 1.0);
}

// Whether the ply with the damage `then` fails where it does not now: a
// strength or stiffness factor at or below degr_fac, a consumed life of 1, or
// a fibre or matrix index of 1 at the peaks or the bottoms of the cycle.
bool newly_failed(const Call& c, const Damage& then, const CycleStresses& cycle) {
  const Real floor = c.ply.degr_fac;
  for (int k = 1; k <= 9; ++k)
    if (c.df(k) > floor && then.df(k) <= floor) return true;
  for (int i = 1; i <= 6; ++i) {
    if (c.de(i) > floor && then.de(i) <= floor) return true;
    if (c.rellife(i) < 1.0 && then.rellife(i) >= 1.0) return true;
  }
  Vec<9> deprops, dxprops;
  degrade_properties(c.ply, then.de, then.df, deprops, dxprops);
  return indices_fail(c, cycle.peak, dxprops) || indices_fail(c, cycle.bottom, dxprops);
}

}  // namespace

Real jump_short_of_failure(const Call& c, const PlyParameters& ev, Real permitted) {
  // Failed fibres end the degradation: nothing is left to approach.
  if (c.g_f >= 1.0 || c.statev(entry::kFibreFailed) == 1.0) return permitted;
  const Real jump = jump_for(c, permitted);
  if (jump <= jump_for(c, 0.0)) return permitted;   // the step's smallest jump: nothing to cut
  const CycleStresses cycle = cycle_stresses(c);
  const auto fails_after = [&](Real cycles) { return newly_failed(c, after_block(c, ev, cycles), cycle); };
  if (!fails_after(jump)) return permitted;

  // Whole cycles: `intact` does not fail the ply, `failing` does. The factors
  // only fall and the indices only rise with the block, so the two close in
  // on the cycle of failure.
  Real intact = 0.0, failing = jump;
  for (int k = 0; k < 64 && failing - intact > 1.0; ++k) {
    const Real mid = intact + std::floor((failing - intact) * 0.5);
    (fails_after(mid) ? failing : intact) = mid;
  }
  return std::fmax(intact, 1.0);   // a block holds at least one cycle
}

}  // namespace qw::shokrieh
