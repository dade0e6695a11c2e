// Quick checks of the cubic Hermite package: five drivers per precision (the
// D-routines and their single-precision twins), the subsidiary checks of the
// evaluators, and their support routines. Each driver writes its report on
// unit `lun` at print level `kprint` (0 nothing ... 4 everything) and sets
// `ipass` to 1 when every test passed, else 0.
#pragma once

#include "core/native.hpp"
#include "pchip/pchip.hpp"

namespace qw {

// ---- drivers ------------------------------------------------------------------------
void dpchq1(const Int* lun, const Int* kprint, Int* ipass);  // evaluators
void dpchq2(const Int* lun, const Int* kprint, Int* ipass);  // integrator
void dpchq3(const Int* lun, const Int* kprint, Int* ipass);  // interpolators
void dpchq4(const Int* lun, const Int* kprint, Int* ipass);  // monotonicity checker
void dpchq5(const Int* lun, const Int* kprint, Int* ipass);  // B-spline conversion
void pchqk1(const Int* lun, const Int* kprint, Int* ipass);
void pchqk2(const Int* lun, const Int* kprint, Int* ipass);
void pchqk3(const Int* lun, const Int* kprint, Int* ipass);
void pchqk4(const Int* lun, const Int* kprint, Int* ipass);
void pchqk5(const Int* lun, const Int* kprint, Int* ipass);

// ---- subsidiary checks of the evaluators --------------------------------------------
void devchk(const Int* lout, const Int* kprint, const Int* npts, Real* xev, Real* fev, Real* dev, Real* fev2,
            Logical* fail);
void devpck(const Int* lout, const Int* kprint, Real* x, Real* y, Real* f, Real* fx, Real* fy, Real* xe, Real* ye,
            Real* fe, Real* de, Real* fe2, Logical* fail);
void deverk(const Int* lout, const Int* kprint, Logical* fail);
void dfdtru(const Real* x, Real* f, Real* d);
void evchck(const Int* lout, const Int* kprint, const Int* npts, Single* xev, Single* fev, Single* dev,
            Single* fev2, Logical* fail);
void evpcck(const Int* lout, const Int* kprint, Single* x, Single* y, Single* f, Single* fx, Single* fy, Single* xe,
            Single* ye, Single* fe, Single* de, Single* fe2, Logical* fail);
void everck(const Int* lout, const Int* kprint, Logical* fail);
void fdtrue(const Single* x, Single* f, Single* d);

// ---- support ------------------------------------------------------------------------
Logical comp(const Int* ieract, const Int* ierexp, const Int* lout, const Int* kprint);
Single pchip_rand(const Single* r);
void get_unit(Int* iunit);
void pchip_timestamp();

}  // namespace qw
