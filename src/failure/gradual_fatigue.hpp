// Gradual fatigue degradation of one stress component of a unidirectional
// ply over a block of load cycles: the life of the component from a
// constant-life relation with a power-law life curve, the consumed life
// fraction, and the normalised residual strength and stiffness curves.
// All factors are ratios to the undamaged value; all stresses are ratios of a
// stress to a static strength.
#pragma once

#include "core/native.hpp"

namespace qw {

// The residual curves and lives are anchored at a quarter cycle: log10 4.
inline constexpr Real kLog10Four = 0.6020599913279624;
// Stands in for a stress level of exactly 0, which the life would divide by.
inline constexpr Real kZeroStress = 1.0e-8;

// dmgflag 1 accumulates the life fraction block by block; 2 works with the
// equivalent cycles of the present strength and also returns in cjump_nf the
// cycles that may be jumped before the strength falls by lim. Any other
// dmgflag records an error and changes nothing but the zero-stress guards.
// No factor ever rises and the consumed life fraction nm never falls. A shear
// component ages by the magnitude of its cycle (GoverningCycle) and has one
// strength: the factor of the opposite sense is left alone.
void GradualDegradation(Real* speak_t, Real* sbottom_t, Real* speak_c, Real* sbottom_c, const Real* xctratio,
                        const Real* a, const Real* b, const Real* u, const Real* v, Real* nm, const Real* n,
                        const Real* cjimp, const Real* alpha_t, const Real* alpha_c, const Real* beta_t,
                        const Real* beta_c, const Real* gamma, const Real* lambda, Real* de, Real* df_t, Real* df_c,
                        const Real* degr_fac, const Int* dmgflag, const Logical* isshear, const Int* noel,
                        Real* cjump_nf, const Real* lim);

// The same, with its traces written only when `traced`: a search over trial
// blocks degrades copies of a component many times and traces none of them.
void DegradeGradually(Real* speak_t, Real* sbottom_t, Real* speak_c, Real* sbottom_c, const Real* xctratio,
                      const Real* a, const Real* b, const Real* u, const Real* v, Real* nm, const Real* n,
                      const Real* cjimp, const Real* alpha_t, const Real* alpha_c, const Real* beta_t,
                      const Real* beta_c, const Real* gamma, const Real* lambda, Real* de, Real* df_t, Real* df_c,
                      const Real* degr_fac, const Int* dmgflag, const Logical* isshear, Real* cjump_nf,
                      const Real* lim, bool traced);

// The normalised extremes of one load cycle of a stress component: peak and
// bottom over the tensile strength and over the compressive strength, each
// with the sign of the stress.
struct CycleExtremes {
  Real peak_t, bottom_t, peak_c, bottom_c;
};

// The cycle the degradation works on: extremes of exactly 0 taken as 1e-8,
// and for a shear component a cycle whose negative side governs taken as its
// mirror image, since the sign of a shear stress carries no meaning.
CycleExtremes GoverningCycle(CycleExtremes x, bool isshear);

// Whether the degradation takes that cycle as compression-dominated.
bool CompressionDominated(const CycleExtremes& x);

}  // namespace qw
