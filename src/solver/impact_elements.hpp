// Impact user elements: a 2-node element per rigid impactor that runs the
// truss with vanishing properties and computes, once per increment, the
// contact force, radius and indentation between impactor and target from
// the impactor's column cprops(20) of impactdata.cprops.
#pragma once

#include "core/native.hpp"

namespace qw {

// Implicit convention (the UEL list followed by cprops(20)).
void UEL_Impact(Real* rhs, Real* amatrx, Real* svars, Real* energy, const Int* ndofel, const Int* nrhs,
                const Int* nsvars, const Real* props, const Int* nprops, const Real* coords, const Int* mcrd,
                const Int* nnode, const Real* u, const Real* du, const Real* v, const Real* a, const Int* jtype,
                const Real* time, const Real* dtime, const Int* kstep, const Int* kinc, const Int* jelem,
                const Real* params, const Int* ndload, const Int* jdltyp, const Real* adlmag, const Real* predef,
                const Int* npredf, const Int* lflags, const Int* mlvarx, const Real* ddlmag, const Int* mdload,
                Real* pnewdt, const Int* jprops, const Int* njprop, const Real* period, Real* cprops);

// Explicit convention (the VUEL list followed by cprops(20)).
void VUEL_Impact(const Int* nblock, Real* rhs, Real* amass, Real* dtimestable, Real* svars, const Int* nsvars,
                 Real* energy, const Int* nnode, const Int* ndofel, const Real* props, const Int* nprops,
                 const Int* jprops, const Int* njprops, const Real* coords, const Int* ncrd, const Real* u,
                 const Real* du, const Real* v, const Real* a, const Int* jtype, const Int* jelem, const Real* time,
                 const Real* period, const Real* dtimecur, const Real* dtimeprev, const Int* kstep, const Int* kinc,
                 const Int* lflags, const Real* dmassscalefactor, const Real* predef, const Int* npredef,
                 const Int* jdltyp, const Real* adlmag, Real* cprops);

}  // namespace qw
