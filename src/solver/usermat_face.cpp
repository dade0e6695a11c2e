#include "solver/usermat_face.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "solver/usermat_call.hpp"

namespace qw {

namespace {

constexpr int kMaxTrials = 50;
constexpr Real kTolerance = 1e-8;

// One run of the point at a thickness strain increment x: its results, and
// the state and energy it left.
struct Trial {
  Real x = 0.0;
  usermat::Result r;
  std::vector<Real> statev;
  Real sedel = 0.0;

  Real normal_stress() const { return r.stress(3); }
};

class ThicknessSearch {
 public:
  ThicknessSearch(UmatRoutine law, const usermat::Args& a, const usermat::State3D& start)
      : law_(law), a_(a), start_(start), statev0_(a.ustatev, a.ustatev + std::max<Int>(*a.nstatev, 0)),
        sedel0_(*a.sedel), record_was_clear_(errorhandling::errstat == 0) {}

  // The same search from the starting state `statev`.
  ThicknessSearch from_state(std::vector<Real> statev) const {
    ThicknessSearch other = *this;
    other.statev0_ = std::move(statev);
    return other;
  }

  const std::vector<Real>& start_state() const { return statev0_; }

  // The point from the increment's start with the thickness strain increment
  // x. The error record is first put back as the face found it (a record
  // that held something keeps it whatever the trials meet), so that it holds
  // what the last trial left.
  Trial run(Real x) const {
    if (record_was_clear_) {
      Int reset = 0;
      const Logical clear = 1;
      rsxerr(&reset, &clear);
    }
    Trial t;
    t.x = x;
    t.statev = statev0_;
    t.sedel = sedel0_;
    usermat::State3D s = start_;
    s.dstrain(3) = x;
    t.r = usermat::call(law_, a_, s, t.statev.data(), &t.sedel);
    return t;
  }

  // Whether the trial's sigma33 is zero to the tolerance: relative to its largest
  // stress component, or to its largest direct stiffness times its largest
  // strain if that is larger.
  bool plane(const Trial& t) const {
    Real stress = 0.0, strain = 0.0, stiffness = 0.0;
    for (int i = 1; i <= 6; ++i) {
      stress = std::max(stress, std::fabs(t.r.stress(i)));
      strain = std::max(strain, std::fabs(start_.strain(i) + start_.dstrain(i) + (i == 3 ? t.x : 0.0)));
    }
    for (int i = 1; i <= 3; ++i) stiffness = std::max(stiffness, std::fabs(t.r.tangent(i, i)));
    return std::fabs(t.normal_stress()) <= kTolerance * std::max(stress, stiffness * strain);
  }

  // The thickness strain at which the point's stiffness on the failure state
  // of the increment's start gives the in-plane strain a zero sigma33. That
  // stiffness is the tangent of a call from the starting stress and state at
  // zero strain and increment, a call that meets no criterion; its errors stay
  // out of the record. 0 when that call gives no 33 stiffness.
  Real start_estimate() const {
    usermat::State3D unstrained;
    unstrained.stress = start_.stress;
    std::vector<Real> statev = statev0_;
    Real sedel = sedel0_;
    usermat::Result r;
    {
      const ErrorWatch quiet(false);
      r = usermat::call(law_, a_, unstrained, statev.data(), &sedel);
    }
    Real s33 = r.stress(3);
    for (int j = 1; j <= 6; ++j)
      if (j != 3) s33 += r.tangent(3, j) * (start_.strain(j) + start_.dstrain(j));
    const Real x = -s33 / r.tangent(3, 3);
    return r.tangent(3, 3) > 0.0 && std::isfinite(x) ? x : 0.0;
  }

  // The first trial: at the estimate on the failure state of the start, the
  // plane-stress state of the start's branch (exactly for a point linear on
  // it in the thickness strain).
  Trial first() const { return run(start_estimate()); }

  // Newton on the point's own 33 stiffness from the first trial: where the
  // point stays on the start's branch there, that trial is its plane-stress
  // state; where the plane-stress state fails the point, the search goes on
  // from there on the failed branch. Newton is kept inside the bracket of a
  // sign change once one is known (halving it when Newton leaves it); without
  // a usable stiffness it steps out, doubling, until sigma33 changes sign.
  // Returns the trial that meets the tolerance, or the nearest one and false.
  std::pair<Trial, bool> solve(Trial cur) const {
    Trial best = cur;
    bool best_is_last = true;
    Real below = 0.0, above = 0.0;  // thickness strains with sigma33 < 0 and > 0
    bool have_below = false, have_above = false;
    Real step = 1e-6;
    for (int i = 1; i <= 6; ++i) step = std::max(step, std::fabs(start_.strain(i) + start_.dstrain(i)));
    for (int trial = 1;; ++trial) {
      const Real f = cur.normal_stress();
      if (plane(cur)) return {cur, true};
      if (!std::isfinite(f) || trial >= kMaxTrials) break;
      (f < 0.0 ? below : above) = cur.x;
      (f < 0.0 ? have_below : have_above) = true;
      const Real slope = cur.r.tangent(3, 3);
      Real next = cur.x - f / slope;
      if (have_below && have_above) {
        if (!(next > std::min(below, above) && next < std::max(below, above))) next = 0.5 * (below + above);
        if (next == below || next == above) break;  // no strain between the two: a jump in sigma33
      } else if (!(slope > 0.0) || !std::isfinite(next)) {
        next = cur.x + (f < 0.0 ? step : -step);
        step *= 2.0;
      }
      cur = run(next);
      best_is_last = std::fabs(cur.normal_stress()) < std::fabs(best.normal_stress()) ||
                     !std::isfinite(best.normal_stress());
      if (best_is_last) best = cur;
    }
    // The record of the call kept.
    if (!best_is_last) best = run(best.x);
    return {best, false};
  }

 private:
  UmatRoutine law_;
  const usermat::Args& a_;
  const usermat::State3D& start_;
  std::vector<Real> statev0_;
  Real sedel0_;
  bool record_was_clear_;
};

// The tangent of the 1-2 plane under sigma33 = 0 into dsdepl (3 x 3): the 3D
// tangent condensed by its 33 component, C(i,j) - C(i,3) C(3,j) / C(3,3)
// over (11, 22, 12), its own row and column for an unsymmetric tangent;
// without a 33 stiffness the selection.
void condensed_tangent(Real* dsdepl, const Mat<6>& c) {
  constexpr int p[3] = {1, 2, 4};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Real q = c(p[i], p[j]);
      if (c(3, 3) != 0.0) q -= c(p[i], 3) * c(3, p[j]) / c(3, 3);
      dsdepl[i + 3 * j] = q;
    }
}

}  // namespace

void usermat_face(UmatRoutine law, std::string_view routine, FailureJudgement failure, QW_USERMAT_PARAMETERS) {
  const usermat::Args a{QW_USERMAT_NAMES};
  if (!usermat::door(a)) return;
  const usermat::State3D start = usermat::expand(a);
  if (!(*ndirect == 2 && *ncomp == 3)) {
    const usermat::Result r = usermat::call(law, a, start, ustatev, sedel);
    usermat::reduce(a, r);
    usermat::transverse_outputs(a, r, routine);
    usermat::cut_back_request(a, r);
    return;
  }

  const ThicknessSearch search(law, a, start);
  const Trial intact = search.first();
  auto [found, plane] = search.solve(intact);
  // The start's branch fails the point at its plane-stress state, and no
  // thickness strain gives a point consistent with itself: the failed
  // branch's plane stress lies where the start's branch fails nothing (and
  // sigma33 jumps over zero where it fails). The ply fails in this increment,
  // judged at that plane-stress state, and the answer is the plane-stress
  // state of the failed branch: the search again, from the starting state
  // with that judgement recorded.
  if (!plane && failure) {
    std::vector<Real> judged(search.start_state().size());
    if (failure(search.start_state().data(), intact.statev.data(), judged.data(), *nstatev)) {
      const ThicknessSearch failed = search.from_state(std::move(judged));
      auto [on_failed, failed_plane] = failed.solve(failed.first());
      if (failed_plane) {
        found = std::move(on_failed);
        plane = true;
      } else {
        found = search.run(found.x);  // the record of the call kept
      }
    }
  }
  std::copy(found.statev.begin(), found.statev.end(), ustatev);
  *sedel = found.sedel;

  stress[0] = found.r.stress(1);
  stress[1] = found.r.stress(2);
  stress[2] = found.r.stress(4);
  condensed_tangent(dsdepl, found.r.tangent);
  if (!plane) {
    *keycut = 1;
    record_error(kNote, "No thickness strain gives plane stress: keycut 1", " in " + std::string(routine) + ".");
  }
  usermat::transverse_outputs(a, found.r, routine, &found.x);
  usermat::cut_back_request(a, found.r);
}

}  // namespace qw
