// Temperature-dependent properties of a neat resin from its property vector:
// two property sets at two temperatures, blended linearly between them, and a
// piecewise temperature law of the modulus (degrees Celsius, reference set at
// 293.15 K).
//
// A vector too short for its two sets is recorded (level -2, all outputs
// zero). A vector too short for the temperature law it applies, or a law that
// needs a reference set (at exactly 293 or 293.15 K) or a set below 293 K that
// the vector does not hold, is noted (level -1) and the blended set values are
// returned. Errors of the calibration curves are those of resin_curves.hpp.
#pragma once

#include "core/native.hpp"

namespace qw {

// The shortest vectors that hold the two sets, their temperatures and degr:
// of GetResinProperties and GetResinOrthotropicProperties, and of
// GetResinPlasticProperties.
inline constexpr Int kResinPropertyCount = 21;
inline constexpr Int kResinPlasticPropertyCount = 25;

// props(:) = (set A: E, nu, num, Xt, np, gamma, Xc/Xt, A_woehler, exp_woehler; its
// temperature; set B likewise; degr; c2, c1, c0; s, i; T_low, T_lin, T_quad;
// T_exp, p; E_inf). Traces when noel is debugdata::edebug.
void GetResinProperties(Real* e, Real* nu, Real* num, Real* gamma, Real* degr, Real* xt, Real* xc, Real* np,
                        Real* a_woehler, Real* exp_woehler, const Real* props, const Real* temp, const Int* noel,
                        const Int* nprops);

// props(:) = (set A: Et, Ec, G, nut, nuc, alpha, Xt, Xc, np, A_woehler,
// exp_woehler; its temperature; set B likewise; degr; c2, c1, c0; s, i; T_low,
// T_lin, T_quad; T_exp, p, E_inf); a0, a1 from the flow curve, 0 when the
// material has none (a law without plasticity needs none); a flow curve that
// cannot serve is recorded and leaves only a0, a1 at 0.
void GetResinPlasticProperties(Real* et, Real* ec, Real* g, Real* nut, Real* nuc, Real* a0, Real* a1,
                               Real* alpha, Real* degr, Real* xt, Real* xc, Real* np, Real* a_woehler,
                               Real* exp_woehler, const Real* props, const Real* temp, const Real* eqplaststrain,
                               const Int* nprops);

// The resin's properties softened per direction by the strain reached
// (endstran), from the normal and shear softening curves; with d >= 1 and
// degr < 1 no softening applies.
void GetResinOrthotropicProperties(Real* e1, Real* e2, Real* e3, Real* nu12, Real* nu13, Real* nu23, Real* nu21,
                                   Real* nu31, Real* nu32, Real* g12, Real* g13, Real* g23, Real* xt, Real* xc,
                                   Real* np, Real* a_woehler, Real* exp_woehler, Real* degr, const Real* props,
                                   const Real* temp, const Real* dt, const Real* stran, const Real* endstran,
                                   const Int* noel, const Real* d, const Int* nprops);

}  // namespace qw
