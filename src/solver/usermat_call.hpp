// The pieces of a USERMAT call that runs a material routine in 3D, shared by
// the adapter `abq_umat_to_ansys_usermat` (one call of the caller's routine)
// and the library's own USERMAT faces (usermat_face.hpp, which search the
// plane-stress state): the arguments as one record, the checks at the door,
// the element's vectors in 3D, one call of the routine, and the results back
// in the USERMAT's terms.
#pragma once

#include <string_view>

#include "core/native.hpp"
#include "core/small_matrix.hpp"
#include "solver/convention_adapters.hpp"

namespace qw::usermat {

// The USERMAT argument list, in its order (QW_USERMAT_PARAMETERS); built as
// `Args{QW_USERMAT_NAMES}`.
struct Args {
  const Int *matid, *elemid, *kdomintpt, *klayer, *ksectpt, *ldstep, *isubst;
  Int* keycut;
  const Int *ndirect, *nshear, *ncomp, *nstatev, *nprop;
  const Real *time, *dtime, *temp, *dtemp;
  Real *stress, *ustatev, *dsdepl, *sedel, *sedpl, *epseq;
  const Real *strain, *dstrain;
  Real* epspl;
  const Real *prop, *coords;
  Real* var0;
  const Real *defgrad_t, *defgrad;
  Real *tsstif, *epszz, *var1, *var2, *var3, *var4, *var5, *var6, *var7, *var8;
};

// The element's stress, strain and strain increment as 3D vectors in Nye
// order (11, 22, 33, 12, 13, 23).
struct State3D {
  Vec<6> stress, strain, dstrain;
};

// What one call of the material routine gives back.
struct Result {
  Vec<6> stress;      // 3D, Nye order
  Mat<6> tangent;     // 6 x 6, Nye order
  Real pnewdt = 1.0;  // the routine's ratio of the next time increment to this one
};

// keycut 0; counts and values the routine cannot take are refused (level -2,
// zero stress and tangent, the state as it came; false). Otherwise sedpl and
// epseq are set to 0. Messages name abq_umat_to_ansys_usermat.
bool door(const Args& a);

// The element's vectors (cyclic order for 6 components, otherwise the element
// order) in 3D: the axisymmetric switch on, no transverse data.
State3D expand(const Args& a);

// One call of `law` in 3D from `start`: the state `statev` and the energy
// `sedel` are changed in place; the tangent passed in is zero, pnewdt 1. The
// routine's time(1) is the USERMAT's time (the increment's start); its
// time(2) the same in load step 1 (ldstep <= 1), the largest double in later
// steps.
Result call(UmatRoutine law, const Args& a, const State3D& start, Real* statev, Real* sedel);

// The stress and tangent of ncomp components into `stress` and `dsdepl`
// (cyclic order for 6), as GetElemOutputFrom3D reduces them.
void reduce(const Args& a, const Result& r);

// The transverse shear stiffness (G13, and G23 for ncomp <= 4 with ndirect 2
// or 3) from the engineering constants of the tangent's compliance, and for
// plane stress (ndirect 2, ncomp 3) the thickness strain of the stress that
// `stress` holds when `thickness_strain` is null, else *thickness_strain.
// A tangent that cannot be inverted leaves tsstif as it came and epszz 0,
// and records a note naming `routine`.
void transverse_outputs(const Args& a, const Result& r, std::string_view routine,
                        const Real* thickness_strain = nullptr);

// keycut 1 when the routine asks for a shorter increment (pnewdt below 1).
void cut_back_request(const Args& a, const Result& r);

}  // namespace qw::usermat
