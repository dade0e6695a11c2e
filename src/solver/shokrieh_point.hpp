// Implicit user material of a composite ply under the Shokrieh progressive
// fatigue law: element components to 3D, state initialisation, one call of the
// law for a unidirectional ply or one per layer (+theta, -theta) for a woven
// ply, and the results back to the element's components.
//
// State vector (nallstatv = 312): 1 the fabric angle in degrees, 2-78 the law's
// block of layer 1, 79-155 that of layer 2 (woven plies only), 156 0 after
// initialisation; 157-312 the backup half in the same layout. props(149) is the
// fabric angle (0 for a unidirectional ply); the rest belongs to the law.
// A state vector of another length, fewer than 149 properties or an element
// with other than 3, 4 or 6 components records error -2 and returns zero
// stress and tangent, the state untouched.
#pragma once

#include "core/native.hpp"

namespace qw {

void umat_shokrieh(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real* rpl,
                   Real* ddsddt, Real* drplde, Real* drpldt, const Real* stran,
                   const Real* dstran, const Real* time, const Real* dtime, const Real* temp, const Real* dtemp,
                   const Real* predef, const Real* dpred, const char* materl, const Int* ndi, const Int* nshr,
                   const Int* ntens, const Int* nallstatv, const Real* props, const Int* nprops,
                   const Real* coords, const Real* drot, Real* pnewdt, const Real* celent, const Real* dfgrd0,
                   const Real* dfgrd1, const Int* noel, const Int* npt, const Int* kslay, const Int* kspt,
                   const Int* jstep, const Int* kinc, TextLen materl_len);

// The ply's failure judgement for the plane-stress search of its USERMAT face
// (usermat_face.hpp): the call that left `trial` failed the ply when it set a
// fibre or matrix failure flag of a layer that `start` does not hold; `judged`
// is then `start` with that call's failure indices and fracture angles of
// both layers, on which the law degrades in every call. False for a state of
// another length than 312.
bool shokrieh_failure_judged(const Real* start, const Real* trial, Real* judged, Int nstatev);

}  // namespace qw
