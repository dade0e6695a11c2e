// On-axis stiffness and compliance of an orthotropic ply, lamination
// invariants, plane condensation and the off-axis transverse-shear stiffness.
//
// Matrices are ntens x ntens in Nye order (11, 22, 33, 12, 13, 23), reduced
// to (11, 22, 33, 12) for ntens 4 and (11, 22, 12) for ntens 3, and act on
// engineering shear strain. A psflag that is present and 0 asks for the
// plane-stress terms; an absent psflag asks for the 3D terms.
#pragma once

#include "core/native.hpp"

namespace qw {

void GetNyeStiffnessMatrix(Real* c, const Real* props, const Int* ntens, const Int* psflag);
void GetNyeComplianceMatrix(Real* s, const Real* props, const Int* ntens, const Int* psflag);

// Stiffness (scflag != 0) or compliance (scflag 0) from 2, 5, 9 or 12
// constants, a packed lower triangle (21) or a full 6 x 6 matrix (36).
void GetGeneralizedNyeOnAxisSC(Real* sc, const Real* props, const Int* ntens, const Int* nprops,
                               const Int* scflag, const Int* psflag, const Logical* ldflag,
                               const Logical* unsymm);

// u := (U1, ..., U5) of the plane-stress stiffness.
void GetInvariantsFromReducedStiffness(Real* u, const Real* props, const Int* nprops);

// Condensation of a 6 x 6 Nye stiffness to the plane 1-2 (plflag absent or
// 1), 2-3 (plflag 2) or 1-3 (plflag 3).
void GetReducedNyeStiffnessMatrix(Real* qs, const Real* c, const Int* plflag);

// Transverse-shear stiffness, order (23, 13), of a ply turned by dangle degrees.
void GetOffAxisShearRigidMatrix(Real* hoff, const Real* g13, const Real* g23, const Real* dangle);

}  // namespace qw
