// Phase compliances of the micromechanics: a transversely isotropic
// compliance from five constants, the engineering constants of a compliance,
// and the reduction of raw fibre, interphase, matrix and void data to one
// effective fibre and one effective matrix compliance (Voigt order).
// A volume fraction out of [0, 1], fibre and interphase fractions that add up
// to more than 1, or a resin porosity out of [0, 1) give zero compliances
// (error -2 naming the routine and the argument).
#pragma once

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw {

namespace micro {

// The isotropic compliance of (E, nu).
Mat<6> isotropic_compliance(Real e, Real nu);

// Whether interprops (E, nu) names an interphase of its own; otherwise the
// matrix values stand in for it.
inline bool own_interphase(const Real* interprops) {
  return interprops != nullptr && interprops[0] + interprops[1] > 0.0;
}

// The routines below without their refusal of input that is not finite, for
// the library's own steps, whose degenerate phases (a zero modulus) carry
// infinities through as the formulas give them.
void voigt_compliance(Real* s, const Real* props);
void engineering_constants(Real* eng, const Mat<6>& s);
void fiber_bundle_compliance(Real* sfb, const Real* sf, const Real* sinter, const Real* vf, const Real* vinter);

}  // namespace micro

// A real input that is not finite is refused by each routine below: error -2
// "<argument> not finite in <routine>." and zero results.

// s from props = (E1, E2, G12, G23, nu12); transversely isotropic about axis 1.
void GetVoigtComplianceMatrix(Real* s, const Real* props);

// eng = (E1, E2, E3, G23, G13, G12, nu23, nu13, nu12) of the compliance s.
void GetEngConstsFromComplianceMatrix(Real* eng, const Real* s);

// sfb = compliance of a fibre sf coated with an interphase sinter (Mori-Tanaka).
void GetFiberBundleComplianceMatrix(Real* sfb, const Real* sf, const Real* sinter, const Real* vf,
                                    const Real* vinter);

// spm = compliance of the resin sm with the void share vv of its volume (its
// porosity): spherical voids, or (voidtype 1) eight void families made
// isotropic.
void GetPorousResinComplianceMatrix(Real* spm, const Real* sm, const Real* vv, const Int* voidtype);

// sf, sm = effective fibre and matrix compliances. Optional: vvoid (0, the
// porosity of the resin), vint (0, the interphase's share of the ply),
// interprops (the matrix values), voidtype (0).
void GetPhaseReduction(Real* sf, Real* sm, const Real* fiberprops, const Real* matrixprops,
                       const Real* vf, const Real* vvoid, const Real* vint, const Real* interprops,
                       const Int* voidtype);

}  // namespace qw
