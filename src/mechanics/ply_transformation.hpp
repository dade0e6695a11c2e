// In-plane transformation of a ply, its off-axis stiffness and compliance, and
// the transformation of a 6 x 6 matrix into an arbitrary orthonormal base.
#pragma once

#include "core/native.hpp"

namespace qw {

// tdim x tdim (3 or 6) transformation for a turn by rangle radians about the
// thickness axis: ttype 0 forward, 1 inverse; tflag 0 stress form, 1 strain
// form (engineering shear).
void GetNyeTransformationMatrix(Real* t, const Real* rangle, const Int* tdim, const Int* ttype,
                                const Int* tflag);

// Stiffness (scflag 1) or compliance (scflag 0), ntens 3 or 6, of a ply whose
// fibre lies at dangle degrees from the global 1-axis.
void GetNyeOffAxisSC(Real* scoff, const Real* dangle, const Real* props, const Int* ntens,
                     const Int* scflag);

// sc (Nye for ntflag 1, cyclic for 2, else Voigt) expressed in the base whose
// columns are the new axes; stiffness form for scflag != 0, compliance for 0.
void GetArbitraryBaseSC(Real* scbase, const Real* sc, const Real* base, const Int* scflag,
                        const Int* ntflag);

}  // namespace qw
