/*
 * Steps a Prony-series internal variable over one time step by an implicit Maxwell update, and
 * gives the fraction of the way to the relaxed value that the step covers.
 */
#include "mechanics/prony_relaxation.hpp"

namespace qw {

Real Relaxation(const Real* dold, const Real* tau, const Real* shift, const Real* timestep, const Real* stiffness,
                const Real* pprony, const Real* strain) {
  const Real shifted_tau = *tau * *shift;
  // No memory: relaxed within any step, a zero one too.
  if (shifted_tau == 0.0) return *pprony * *stiffness * *strain;
  return (*dold * shifted_tau + *timestep * *pprony * *stiffness * *strain) / (shifted_tau + *timestep);
}

Real RelaxedShare(Real tau, Real shift, Real timestep) {
  const Real shifted_tau = tau * shift;
  // For example, tau shift = 2 and timestep = 2 give a share of 0.5.
  return shifted_tau == 0.0 ? 1.0 : timestep / (shifted_tau + timestep);
}

}  // namespace qw
