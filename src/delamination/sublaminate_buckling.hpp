// Rayleigh-Ritz buckling of the sublaminate over one delamination.
//
// dshape: 0 no delamination (zero matrices), 1 ellipse, 2 rectangle,
// 3 rectangle with tangential terms. a and b are the semi-axes (half side
// lengths) of the delamination, its angle is in degrees from the laminate x
// axis.
#pragma once

#include "core/native.hpp"
#include "delamination/sublaminate_stiffness.hpp"

namespace qw {

// subkg := ns1 KG_xx + ns2 KG_yy + ns3 KG_xy with ns the membrane force that
// the sublaminate carries of nglob (Nx, Ny, Nxy in laminate axes), in
// delamination axes, scaled to the normalised coordinates. Only the upper-left
// 3 x 3 blocks of abd and abdinv are read.
void GetSubKG(Real* subkg, const Real* nglob, const Real* abd, const Real* abdinv, const Real* a, const Real* b,
              const Real* dangle, const Int* dshape);

// subkk := the stiffness terms weighted by the reduced bending stiffness
// dred (3 x 3, order 11, 22, 12).
void GetSubKK(Real* subkk, const Real* dred, const Real* a, const Real* b, const Int* dshape);

// Buckling of the plies given (a sublaminate) over the delamination dsize =
// (a, b, angle) under the membrane force nglob: the buckling strain eps in
// the laminate x direction, the mean buckling stress nx and the mode eigvec(6)
// of the dominant mode; under a force of compression and tension together,
// of the lowest positive critical load; where the power iteration does not
// converge (two leading eigenvalues of nearly equal magnitude), the lowest
// positive critical load of the full eigenproblem. A
// sublaminate that does not buckle (no positive critical load) gets
// eps = nx = 0 and a zero mode; so does a negative or non-finite ply
// thickness, refused (-2 naming the ply).
void GetSubLamBucklingStrain(Real* eps, Real* nx, Real* eigvec, const Real* dsize, const Real* nglob,
                             const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                             const Int* dshape, const Int* nplies);

// The same buckling of a sublaminate of thickness h given by its stiffness:
// A, B and D in the laminate's axes (global) and in the delamination's
// (local), each about the sublaminate's mid-plane. False when a step of the
// analysis fails (an unknown shape code, a singular stiffness, an eigenvalue
// iteration that does not converge where the full eigenproblem cannot stand
// in for it): the outputs are then not to be relied on. The failure is recorded unless `record` is false, whatever the record
// held before.
bool sublaminate_buckling_strain(Real* eps, Real* nx, Real* eigvec, const Real* dsize, const Real* nglob,
                                 const LaminateAbd& global, const LaminateAbd& local, Real h, const Int* dshape,
                                 bool record = true);

}  // namespace qw
