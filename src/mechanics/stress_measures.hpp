// Scalar and tensor measures of a stress state.
//
// A reduced stress vector of length n is (11, 22, 12) for n 3 (s33 = 0),
// (11, 22, 33, 12) for n 4 and six components with the shears at positions
// 4 to 6 (Voigt order where it matters) for n 6. Other lengths are rejected:
// the error is recorded and the outputs are zero.
#pragma once

#include "core/native.hpp"

namespace qw {

void GetTensorComponents(Real* t11, Real* t22, Real* t33, Real* t12, Real* t13, Real* t23,
                         const Real* tvoigt, const Int* nvoigt, const Real* shearfactor);
Real GetTrace(const Real* stress, const Int* nstress);
Real GetHydrostaticPressure(const Real* stress, const Int* nstress);
void GetMeanStress(Real* cm, const Real* stress, const Int* nstress);
void GetDeviatoricStress(Real* cd, const Real* svoigt);
Real GetMisesStress(const Real* stress, const Int* nstress);
void GetMisesFlow(Real* flow, const Real* stress, const Int* nstress);
void GetStassiStress(const Real* stress, const Real* xt, const Real* xc, Real* eq_stress);
// Principal stresses in descending order.
void GetPrincipals(Real* ps, const Real* svoigt, const Int* nvoigt);
Real GetTrescaStress(const Real* principals);
Real GetRankineStress(const Real* principals);

}  // namespace qw
