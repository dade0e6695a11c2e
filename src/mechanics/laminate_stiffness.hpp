// Classical lamination theory: A, B and D matrices of a ply stack, the ABD
// matrix, the reduced bending stiffness, sublaminate matrices, laminate
// engineering constants, lamination parameters and the dominant ply angle.
//
// A laminate is given by plyelastic(9, nplies) (the nine elastic constants
// of each ply), plyorientation(nplies) in degrees and plythickness(nplies);
// ply 1 is the bottom ply and z is measured from the mid-plane, upward. The
// routines that take plythickness refuse a negative or non-finite thickness
// of a ply they use (error -2 naming the ply): their result is then zero.
#pragma once

#include "core/native.hpp"

namespace qw {

void GetAMatrix(Real* a, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                const Int* nplies);
void GetBMatrix(Real* b, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                const Int* nplies);
void GetDMatrix(Real* d, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                const Int* nplies);
// A, B and D together, each ply's transformed stiffness computed once; each
// result is bit-identical to its own routine's. Any of a, b, d may be null.
void abd_matrices(Real* a, Real* b, Real* d, const Real* plyelastic, const Real* plyorientation,
                  const Real* plythickness, const Int* nplies);
// abd := [[A, B], [B, D]] (6 x 6).
void GetABDMatrix(Real* abd, const Real* a, const Real* b, const Real* d);
// dred := D - B A^-1 B.
void GetReducedBendingStiffness(Real* dred, const Real* a, const Real* b, const Real* d);

// A, B or D (slflag "A", "B", "D") of plies sublamstack(1) to sublamstack(2)
// taken as a laminate of their own.
void GetSubLaminateXMatrix(Real* xsub, const char* slflag, const Real* plyelastic, const Real* plyorientation,
                           const Real* plythickness, const Int* sublamstack, const Int* nplies,
                           TextLen slflag_len);

Real GetEffectivePlateStiffness(const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                                const Int* nplies);

// Lamination parameters v(4, 3); the ply angles are taken as radians here.
void GetVMatrix(Real* v, const Real* plyorientation, const Real* plythickness, const Int* nplies);

// eng := membrane (Ex, Ey, Gxy, nuxy) then flexural (Ex, Ey, Gxy, nuxy) from
// the ABD matrix of a laminate of thickness h; tcflag true takes the
// diagonal terms only.
void GetEngConstsFromABDMatrix(Real* eng, const Real* abd, const Real* h, const Logical* tcflag);

// The ply angle (degrees) of the stack's dominant fibre direction.
Real GetDecoupAngle(const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                    const Int* nplies);

}  // namespace qw
