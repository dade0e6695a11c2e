// Two-node truss elements in three dimensions in the solvers' user-element
// conventions: axial stiffness E·A/L, lumped mass ½·ρ·A·L per node.
// props = (E, ρ, A); six degrees of freedom (three translations per node).
#pragma once

#include "core/native.hpp"

namespace qw {

// The implicit user-element list: one element, the result chosen by the
// request lflags(3) and the procedure lflags(1). An element that the request
// cannot be computed for is refused (-2, "<fault> in uel_truss, element
// <jelem>.", the record's integers jelem and the position in the argument):
// coincident nodes, or a value it reads that is not a number or infinite
// (coords, props, u, du, v, a, params(1), svars, the axial loads), or, in a
// dynamic call, params(2) or dtime not positive. rhs and amatrx are then zero,
// svars, energy and pnewdt as they came.
void uel_truss(Real* rhs, Real* amatrx, Real* svars, Real* energy, const Int* ndofel, const Int* nrhs,
               const Int* nsvars, const Real* props, const Int* nprops, const Real* coords, const Int* mcrd,
               const Int* nnode, const Real* u, const Real* du, const Real* v, const Real* a, const Int* jtype,
               const Real* time, const Real* dtime, const Int* kstep, const Int* kinc, const Int* jelem,
               const Real* params, const Int* ndload, const Int* jdltyp, const Real* adlmag, const Real* predef,
               const Int* npredf, const Int* lflags, const Int* mlvarx, const Real* ddlmag, const Int* mdload,
               Real* pnewdt, const Int* jprops, const Int* njprop, const Real* period);

// The explicit user-element list: a block of elements, acting in explicit
// dynamics only (lflags(1) = 17) by the operation lflags(3). A property the
// operation reads that is not finite refuses the block ("Non-finite props(k)
// in vuel_truss."); an element whose coordinates, displacements or state are
// not finite, whose current length is not positive, or that carries a load
// with no reference axis (coincident nodes) is refused alone ("<fault> in
// vuel_truss, element <jelem(i)>.", the record's integers i and jelem(i)): its
// force, mass and stable increment zero, its state and energy as they came.
void vuel_truss(const Int* nblock, Real* rhs, Real* amass, Real* dtimestable, Real* svars, const Int* nsvars,
                Real* energy, const Int* nnode, const Int* ndofel, const Real* props, const Int* nprops,
                const Int* jprops, const Int* njprops, const Real* coords, const Int* ncrd, const Real* u,
                const Real* du, const Real* v, const Real* a, const Int* jtype, const Int* jelem, const Real* time,
                const Real* period, const Real* dtimecur, const Real* dtimeprev, const Int* kstep,
                const Int* kinc, const Int* lflags, const Real* dmassscalefactor, const Real* predef,
                const Int* npredef, const Int* jdltyp, const Real* adlmag);

// Whether element extents can hold a two-node truss (6 degrees of freedom,
// 3 coordinates, 3 properties, minsvars state values); records -2 otherwise.
bool TrussExtentsValid(Int ndofel, Int nrhs, Int nsvars, Int minsvars, Int nprops, Int mcrd, Int nnode,
                       Int mlvarx, const char* routine);

// The direction cosines te(3, 3) of a two-node truss from its nodal
// coordinates coords(mcrd, 2).
void TrussDirections(Real* te, const Real* coords, Int mcrd);

}  // namespace qw
