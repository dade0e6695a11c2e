// Motion of a rigid impactor over one increment: a point mass under gravity
// and the contact force of the impact element, by one of three special
// schemes or Newmark's with Hilber-Hughes-Taylor force weighting.
#include <algorithm>

#include "core/records/impact.hpp"
#include "core/records/impactor_column.hpp"
#include "numerics/signal.hpp"
#include "solver/increments.hpp"
#include "solver/job_control_state.hpp"

namespace qw {

namespace {

namespace row = impactor;

bool all_equal(Real a, Real b, Real c, Real v) { return a == v && b == v && c == v; }

}  // namespace

void advance_impactor(Int i, Real dtime) {
  auto& cp = impactdata::cprops;
  if (cp.extent(0) < row::kRows || i < 1 || i > cp.extent(1)) return;
  // A column whose contact and motion rows are all zero is left as it is.
  bool at_rest = true;
  for (Int r = row::kForce; r <= row::kAcceleration; ++r) at_rest = at_rest && cp(r, i) == 0.0;
  if (at_rest) return;

  const Real force = cp(row::kForce, i), radius = cp(row::kRadius, i), depth = cp(row::kDepth, i),
             mass = cp(row::kMass, i);
  if (mass == 0.0) {
    cp(row::kPreviousForce, i) = force;
    cp(row::kPreviousRadius, i) = radius;
    return;
  }
  const Real u = cp(row::kDisplacement, i), v = cp(row::kVelocity, i), a = cp(row::kAcceleration, i);
  const Real alpha = cp(row::kIntegration, i), beta = cp(row::kIntegration + 1, i),
             gamma = cp(row::kIntegration + 2, i);
  const Real dt = dtime;
  Real un = u, vn = v, an = a;
  if (all_equal(alpha, beta, gamma, 0.0)) {
    // no update
  } else if (all_equal(alpha, beta, gamma, -1.0)) {
    // Central differences on half-step velocities.
    const Real vhalf = cp(row::kHalfStepVelocity, i) + 0.5 * (cp(row::kPreviousIncrement, i) + dt) * a;
    an = kGravity - force / mass;
    un = u + dt * vhalf;
    vn = vhalf + 0.5 * dt * an;
    cp(row::kHalfStepVelocity, i) = vhalf;
    cp(row::kPreviousIncrement, i) = dt;
  } else if (all_equal(alpha, beta, gamma, -2.0)) {
    const Real w = cp(row::kVelocityWeight, i);
    an = kGravity - force / mass;
    un = u + dt * v + 0.5 * dt * dt * an;
    vn = v + dt * ((1.0 - w) * a + w * an);
  } else {
    const Real previous_force = cp(row::kPreviousForce, i);
    an = kGravity - ((1.0 + alpha) * force - alpha * previous_force) / mass;
    vn = v + dt * ((1.0 - gamma) * a + gamma * an);
    un = u + dt * v + dt * dt * ((0.5 - beta) * a + beta * an);
  }
  cp(row::kDisplacement, i) = un;
  cp(row::kVelocity, i) = vn;
  cp(row::kAcceleration, i) = an;
  cp(row::kPreviousForce, i) = force;
  cp(row::kPreviousRadius, i) = radius;
  cp(row::kTargetReference, i) = 0.0;
  cp(row::kPeakForce, i) = std::max(cp(row::kPeakForce, i), force);
  cp(row::kPeakDepth, i) = std::max(cp(row::kPeakDepth, i), depth);

  // Rebound: the contact force falls below the mean of the last five.
  auto& window = jobcontrol::window;
  auto& denom = jobcontrol::denom;
  if (!window.allocated() || !denom.allocated() || i > window.extent(1) || i > denom.extent(0) ||
      window.extent(0) < jobcontrol::kForceWindow)
    return;
  Real mean = 0.0;
  const Int width = jobcontrol::kForceWindow;
  WeightedMovingAverage(&mean, &force, &window(1, i), &denom(i), &width, nullptr);
  if (mean > force && denom(i) == width) cp(row::kRebound, i) = 1.0;
}

}  // namespace qw
