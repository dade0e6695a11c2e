// Motion of a rigid impactor over one increment: a point mass under gravity
// and the contact force of the impact element, by one of three special
// schemes or Newmark's with Hilber-Hughes-Taylor force weighting.
#include <algorithm>

#include "core/records/impact.hpp"
#include "numerics/signal.hpp"
#include "solver/increments.hpp"
#include "solver/job_control_state.hpp"

namespace qw {

namespace {

constexpr Int kCpropsRows = 20;

bool all_equal(Real a, Real b, Real c, Real v) { return a == v && b == v && c == v; }

}  // namespace

void advance_impactor(Int i, Real dtime) {
  auto& cp = impactdata::cprops;
  if (cp.extent(0) < kCpropsRows || i < 1 || i > cp.extent(1)) return;
  bool at_rest = true;
  for (Int r = 1; r <= 6; ++r) at_rest = at_rest && cp(r, i) == 0.0;
  if (at_rest) return;

  const Real force = cp(1, i), radius = cp(2, i), depth = cp(3, i), mass = cp(7, i);
  if (mass == 0.0) {
    cp(11, i) = force;
    cp(12, i) = radius;
    return;
  }
  const Real u = cp(4, i), v = cp(5, i), a = cp(6, i);
  const Real alpha = cp(8, i), beta = cp(9, i), gamma = cp(10, i);
  const Real dt = dtime;
  Real un = u, vn = v, an = a;
  if (all_equal(alpha, beta, gamma, 0.0)) {
    // no update
  } else if (all_equal(alpha, beta, gamma, -1.0)) {
    // Central differences on half-step velocities.
    const Real vhalf = cp(19, i) + 0.5 * (cp(20, i) + dt) * a;
    an = kGravity - force / mass;
    un = u + dt * vhalf;
    vn = vhalf + 0.5 * dt * an;
    cp(19, i) = vhalf;
    cp(20, i) = dt;
  } else if (all_equal(alpha, beta, gamma, -2.0)) {
    const Real w = cp(20, i);
    an = kGravity - force / mass;
    un = u + dt * v + 0.5 * dt * dt * an;
    vn = v + dt * ((1.0 - w) * a + w * an);
  } else {
    const Real previous_force = cp(11, i);
    an = kGravity - ((1.0 + alpha) * force - alpha * previous_force) / mass;
    vn = v + dt * ((1.0 - gamma) * a + gamma * an);
    un = u + dt * v + dt * dt * ((0.5 - beta) * a + beta * an);
  }
  cp(4, i) = un;
  cp(5, i) = vn;
  cp(6, i) = an;
  cp(11, i) = force;
  cp(12, i) = radius;
  cp(13, i) = 0.0;
  cp(14, i) = std::max(cp(14, i), force);
  cp(15, i) = std::max(cp(15, i), depth);

  // Rebound: the contact force falls below the mean of the last five.
  auto& window = jobcontrol::window;
  auto& denom = jobcontrol::denom;
  if (!window.allocated() || !denom.allocated() || i > window.extent(1) || i > denom.extent(0) ||
      window.extent(0) < jobcontrol::kForceWindow)
    return;
  Real mean = 0.0;
  const Int width = jobcontrol::kForceWindow;
  WeightedMovingAverage(&mean, &force, &window(1, i), &denom(i), &width, nullptr);
  if (mean > force && denom(i) == width) cp(16, i) = 1.0;
}

}  // namespace qw
