// Materials of the sensor elements that accompany an impactor: isotropic,
// of vanishing stiffness (E = 1e-20, ν = 0.49), mirroring the impactor's
// kinematics and contact values in their state variables and handing the
// contact-zone half widths (two properties) to the impactor's load record.
// cprops(20) and dprops(12) are the impactor's columns of the impact and load
// records; stepid is the kind of the current step.
#pragma once

#include "core/native.hpp"

namespace qw {

void umat_sensor(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real* rpl,
                 Real* ddsddt, Real* drplde, Real* drpldt, const Real* stran, const Real* dstran,
                 const Real* time, const Real* dtime, const Real* temp, const Real* dtemp, const Real* predef,
                 const Real* dpred, const char* materl, const Int* ndi, const Int* nshr, const Int* ntens,
                 const Int* nstatv, const Real* props, const Int* nprops, const Real* coords, const Real* drot,
                 Real* pnewdt, const Real* celent, const Real* dfgrd0, const Real* dfgrd1, const Int* noel,
                 const Int* npt, const Int* kslay, const Int* kspt, const Int* kinc, const Int* stepid,
                 const Real* cprops, Real* dprops, TextLen materl_len);

void vumat_sensor(const Int* nblock, const Int* ndir, const Int* nshr, const Int* nstatev, const Int* nfieldv,
                  const Int* nprops, const Int* lanneal, const Real* steptime, const Real* totaltime,
                  const Real* dt, const char* cmname, const Real* coordmp, const Real* charlength,
                  const Real* props, const Real* density, Real* straininc, const Real* relspininc,
                  const Real* tempold, const Real* stretchold, const Real* defgradold, const Real* fieldold,
                  const Real* stressold, const Real* stateold, const Real* enerinternold,
                  const Real* enerinelasold, const Real* tempnew, const Real* stretchnew, const Real* defgradnew,
                  const Real* fieldnew, Real* stressnew, Real* statenew, Real* enerinternnew,
                  Real* enerinelasnew, const Int* stepid, const Real* cprops, Real* dprops, TextLen cmname_len);

}  // namespace qw
