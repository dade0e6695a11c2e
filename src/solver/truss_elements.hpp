// Two-node truss user elements in three dimensions, in the implicit (UEL) and
// explicit (VUEL) user-element conventions. The impact elements run them with
// vanishing properties.
#pragma once

#include "core/native.hpp"

namespace qw {

// Implicit truss: right-hand sides rhs(mlvarx, nrhs), Jacobian
// amatrx(ndofel, ndofel), state svars(nsvars >= 12) and energy(8), chosen by
// the request lflags(3) and the procedure lflags(1). Extents that cannot
// hold a 2-node, 3-translation element record level -2 and leave every
// output zero.
void UEL_Truss(Real* rhs, Real* amatrx, Real* svars, Real* energy, const Int* ndofel, const Int* nrhs,
               const Int* nsvars, const Real* props, const Int* nprops, const Real* coords, const Int* mcrd,
               const Int* nnode, const Real* u, const Real* du, const Real* v, const Real* a, const Int* jtype,
               const Real* time, const Real* dtime, const Int* kstep, const Int* kinc, const Int* jelem,
               const Real* params, const Int* ndload, const Int* jdltyp, const Real* adlmag, const Real* predef,
               const Int* npredf, const Int* lflags, const Int* mlvarx, const Real* ddlmag, const Int* mdload,
               Real* pnewdt, const Int* jprops, const Int* njprop, const Real* period);

// Explicit truss for a block of nblock elements: lumped mass amass(nblock,
// ndofel, ndofel), internal force rhs(nblock, ndofel) with the stable time
// increment, or the external force of a 123 load; svars(nblock, nsvars >= 2)
// and energy(nblock, 12).
void VUEL_Truss(const Int* nblock, Real* rhs, Real* amass, Real* dtimestable, Real* svars, const Int* nsvars,
                Real* energy, const Int* nnode, const Int* ndofel, const Real* props, const Int* nprops,
                const Int* jprops, const Int* njprops, const Real* coords, const Int* ncrd, const Real* u,
                const Real* du, const Real* v, const Real* a, const Int* jtype, const Int* jelem, const Real* time,
                const Real* period, const Real* dtimecur, const Real* dtimeprev, const Int* kstep, const Int* kinc,
                const Int* lflags, const Real* dmassscalefactor, const Real* predef, const Int* npredef,
                const Int* jdltyp, const Real* adlmag);

// Checks shared by the truss and impact elements: false (and level -2
// recorded) when the extents cannot hold the element.
bool TrussExtentsValid(Int ndofel, Int nrhs, Int nsvars, Int minsvars, Int nprops, Int mcrd, Int nnode,
                       Int mlvarx, const char* routine);

// The 2 x 6 direction cosines te of the element whose nodes lie in
// coords(1:3, 1:2) of a (mcrd, nnode) array.
void TrussDirections(Real* te, const Real* coords, Int mcrd);

}  // namespace qw
