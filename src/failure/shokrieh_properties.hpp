// Ply parameters of the Shokrieh progressive fatigue model at one
// temperature, the fatigue life of one stress component and the cycle jump a
// component allows before its residual strength or stiffness falls too far.
//
// Elastic vectors are moduli first (E1, E2, E3, G12, G13, G23, nu12, nu13,
// nu23); strengths are paired (Xt, Xc, Yt, Yc, Zt, Zc, S12, S13, S23) with
// the compressive ones negative. Components are in Nye order (11, 22, 33, 12,
// 13, 23). Temperatures are kelvin.
#pragma once

#include <string_view>

#include "core/native.hpp"

namespace qw {

// Entries of the property vector: two 74-entry parameter sets (the last entry
// of each its temperature), the residual factor of a fully degraded property
// and, optionally, the temperature law of the moduli.
inline constexpr Int kShokriehSetLength = 74;
inline constexpr Int kShokriehBaseProps = 150;
inline constexpr Int kShokriehLawProps = 159;

// A property vector holds the two sets and degr_fac, and the temperature law
// either wholly or not at all.
inline bool ShokriehPropsUsable(Int nprops) {
  return nprops == kShokriehBaseProps || nprops >= kShokriehLawProps;
}
inline constexpr std::string_view kShokriehPropsUnusable =
    "Shokrieh props need 150 or at least 159 entries.";

// Parameters at temp, interpolated between the two sets (taken from the
// nearer set outside their temperatures, from the second set when both have
// the same temperature); with nprops > 150 the moduli follow
// the temperature law of entries 151-159. A property vector shorter than 150
// entries, or one that holds only part of the temperature law, records
// error -2 and returns zero outputs.
void GetShokriehProperties(const Real* props, const Int* nprops, const Real* temp, Real* eprops, Real* xfprops,
                           Real* epsfprops, Real* alpha_t, Real* alpha_c, Real* beta_t, Real* beta_c,
                           Real* lambda, Real* gamma, Real* a, Real* b, Real* u, Real* v, Real* eta,
                           Real* degr_fac);

// The life curve's value f of the constant-life relation
// z = f (1 - q)^u (c + q)^v at amplitude z and mean q (over the tensile
// strength), c = Xc/Xt, bounded by the curve's value at 10 cycles, a 10^b;
// that bound for a mean past either strength.
Real ConstantLifeF(Real z, Real q, Real c, Real u, Real v, Real a, Real b);

// Constant-life fatigue life of a cycle between sbottom_t and speak_t (ratios
// of stress to tensile strength) with the life curve f = a N^b; sbottom_c and
// speak_c are accepted and not used. A stress ratio, u or v that is not a
// finite number, an a that is not positive, a b that is not negative or a
// strength ratio |xctratio| that is 0 or not finite is refused (error -2
// naming the argument) with n_f = 0.
void GetFatigueLifeShokrieh(const Real* sbottom_t, const Real* speak_t, const Real* sbottom_c,
                            const Real* speak_c, const Real* xctratio, const Real* u, const Real* v, const Real* a,
                            const Real* b, Real* n_f);

// The same life without the checks of the input, for the cycle-end update,
// which keeps its own handling of a ply's constants.
Real ShokriehFatigueLife(Real sbottom_t, Real speak_t, Real xctratio, Real u, Real v, Real a, Real b);

// Cycles a component may still be loaded at the cycle (speak, sbottom) before
// its residual strength x_n or residual stiffness e_n falls to njimp_dtol
// times its present value; 1e8 for a fully degraded component (df equal to
// degr_fac). A bottom of exactly 0 is written back as 1e-8; de is accepted
// and not used.
void AllowableCycleJump(const Real* speak, Real* sbottom, const Real* ft, const Real* fc, const Real* f0,
                        const Real* e0, const Real* eps_f, const Real* a, const Real* b, const Real* u,
                        const Real* v, const Real* nm, Real* cjimp, const Real* alpha, const Real* beta,
                        const Real* gamma, const Real* lambda, const Real* x_n, const Real* e_n, const Real* de,
                        const Real* df, const Real* degr_fac, const Real* njimp_dtol);

// A residual property of a component on its Shokrieh curve: it falls from
// `start` at a quarter cycle to `floor` at the end of the life, with the
// exponents p (taken reciprocal) and r.
struct ResidualCurve {
  Real start, floor, p, r;
};

// The permitted jump of AllowableCycleJump on a life of 10^log_n_f cycles of
// which the fraction nm is used: the cycles until the residual strength x_n
// or the residual stiffness e_n falls to njimp_dtol times its present value,
// less the cycles used (at least 1). `held` keeps the targets within the
// curves (a target below a floor is reached at the end of the life) and the
// jump not below 0; otherwise both are as the arithmetic gives them.
Real CyclesToResidualLimit(const ResidualCurve& strength, Real x_n, const ResidualCurve& stiffness, Real e_n,
                           Real njimp_dtol, Real log_n_f, Real nm, bool held);

}  // namespace qw
