#include "mechanics/prony_relaxation.hpp"

namespace qw {

Real Relaxation(const Real* dold, const Real* tau, const Real* shift, const Real* timestep, const Real* stiffness,
                const Real* pprony, const Real* strain) {
  const Real shifted_tau = *tau * *shift;
  return (*dold * shifted_tau + *timestep * *pprony * *stiffness * *strain) / (shifted_tau + *timestep);
}

}  // namespace qw
