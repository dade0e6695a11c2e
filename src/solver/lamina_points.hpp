// Material points of an orthotropic, linear-elastic ply in the solvers'
// material-routine conventions.
#pragma once

#include "core/native.hpp"

namespace qw {

// The implicit material-routine list; Nye order with engineering shear.
// Secant stress from the total strain, tangent the ply stiffness; in a step
// of kind 5 the stiffness is degraded by the damage values in statev(8:12)
// and the discount value in statev(18). With one property, the constants are
// those of the ply statev(21) in section statev(22) of the material record.
void umat_lamina(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real* rpl,
                 Real* ddsddt, Real* drplde, Real* drpldt, const Real* stran, const Real* dstran,
                 const Real* time, const Real* dtime, const Real* temp, const Real* dtemp, const Real* predef,
                 const Real* dpred, const char* materl, const Int* ndi, const Int* nshr, const Int* ntens,
                 const Int* nstatv, const Real* props, const Int* nprops, const Real* coords, const Real* drot,
                 Real* pnewdt, const Real* celent, const Real* dfgrd0, const Real* dfgrd1, const Int* noel,
                 const Int* npt, const Int* kslay, const Int* kspt, const Int* jstep, const Int* kinc,
                 TextLen materl_len);

// The explicit material-routine list; a block of points, cyclic order,
// tensorial shear strain increments. Plane-stress points (ndir 3, nshr 1)
// get their thickness strain increment in straininc(:, 3).
void vumat_lamina(const Int* nblock, const Int* ndir, const Int* nshr, const Int* nstatev, const Int* nfieldv,
                  const Int* nprops, const Int* lanneal, const Real* steptime, const Real* totaltime,
                  const Real* dt, const char* cmname, const Real* coordmp, const Real* charlength,
                  const Real* props, const Real* density, Real* straininc, const Real* relspininc,
                  const Real* tempold, const Real* stretchold, const Real* defgradold, const Real* fieldold,
                  const Real* stressold, const Real* stateold, const Real* enerinternold,
                  const Real* enerinelasold, const Real* tempnew, const Real* stretchnew, const Real* defgradnew,
                  const Real* fieldnew, Real* stressnew, Real* statenew, Real* enerinternnew,
                  Real* enerinelasnew, TextLen cmname_len);

// A routine of the hypoelastic convention that answers with zeros.
void hypela_lamina(Real* d, Real* g, const Real* e, const Real* de, Real* s, const Real* t, const Real* dt,
                   const Int* ngens, const Int* n, const Int* nn, const Int* kcus, const Int* matus,
                   const Int* ndi, const Int* nshear, const Real* disp, const Real* dispt, const Real* coord,
                   const Real* ffn, const Real* frotn, const Real* strechn, const Real* eigvn, const Real* ffn1,
                   const Real* frotn1, const Real* strechn1, const Real* eigvn1, const Int* ncrd,
                   const Int* itel, const Int* ndeg, const Int* ndm, const Int* nnode, const Int* jtype,
                   const Int* lclass, const Int* ifr, const Int* ifu, const Int* nstats, const Int* isunit,
                   const Int* idata, const Real* rdata, const char* cdata, const Int* len_idata,
                   const Int* len_rdata, const Int* len_cdata, Int* error_code, TextLen cdata_len);

}  // namespace qw
