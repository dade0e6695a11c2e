// Solver hooks: entry points of solver interfaces whose own purpose the
// library does not use, filled to collect data for the shared records
// (characteristic lengths, the Gauss-point report, nodal coordinates and
// motions) or to switch a feature off (multi-point constraints). No error is
// recorded by the hooks themselves.
#pragma once

#include "core/native.hpp"

namespace qw {

// VUCHARLENGTH: charlength(nblock, ncomp) from the element geometry of
// element type jeltype(1) (3 the 4-node shell, 6 the 8-node brick), 0 for any
// other type. Only the first min(ncomp, 3) columns are written; a point
// whose element has too few nodes keeps 0; missing coordinates count as 0.
void vucharlength_cel(const Int* nblock, const Int* nfieldv, const Int* nprops, const Int* ncomp, const Int* ndim,
                      const Int* nnode, const Int* nstatev, const Int* ksecpt, const Int* klayer, const Int* kintpt,
                      const Int* jeltype, const Int* jelem, const Real* totaltime, const Real* steptime,
                      const Real* dt, const char* cmname, const Real* coordmp, const Real* coordnode,
                      const Real* tdirect, const Real* t, const Real* props, const Real* field, const Real* stateold,
                      Real* charlength, TextLen cmname_len);

// UVARM: appends the point to "<jobfilepath>.rst" at the first increment of
// an initialisation step; uvar is not written. coord(ncoord): missing
// coordinates count as 0.
void uvarm_report(Real* uvar, const Real* direct, const Real* t, const Real* time, const Real* dtime,
                  const char* cmname, const char* orname, const Int* nuvarm, const Int* noel, const Int* npt,
                  const Int* layer, const Int* kspt, const Int* kstep, const Int* kinc, const Int* ndi,
                  const Int* nshr, const Real* coord, const Int* jmac, const Int* jmatyp, const Int* matlayo,
                  const Int* laccfla, const Int* ncoord, TextLen cmname_len, TextLen orname_len);

// VDISP: records the nodal coordinates in the initialisation step and the
// nodal motions u(mdof, nblock) in later fatigue and impact steps; prescribes
// nothing.
void vdisp_nullify(const Int* nblock, const Int* mdof, const Int* ncoord, const Int* kstep, const Int* kinc,
                   const Real* steptime, const Real* totaltime, const Real* dtnext, const Real* dt,
                   const char* cbname, const Int* jbctype, const Int* jdof, const Int* jnodeuid, const Real* amp,
                   const Real* coordnp, const Real* u, const Real* v, const Real* a, const Real* rf,
                   const Real* rmass, const Real* rotaryi, const Real* rval, TextLen cbname_len);

// MPC: switches the constraint off (a = 0, jdof = 0, lmpc = 0).
void mpc_nullify(Real* ue, Real* a, Int* jdof, const Int* mdof, const Int* n, const Int* jtype, const Real* x,
                 const Real* u, const Real* uinit, const Int* maxdof, Int* lmpc, const Int* kstep, const Int* kinc,
                 const Real* time, const Int* nt, const Int* nf, const Real* temp, const Real* field,
                 const Int* ltran, const Real* tran);

}  // namespace qw
