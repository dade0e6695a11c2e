// Loads on the target from the contact force of each impactor: a surface
// traction spread over a footprint around the impactor (dsload), an edge line
// load (deload), a concentrated load (cload), table amplitudes and the
// footprint functions. They follow the solver's user traction-load convention,
// extended by the impactor records cprops(20, nimp) and dprops(12, nimp).
#pragma once

#include "core/native.hpp"

namespace qw {

// Load kinds, from keywords of a surface name or row 1 of dprops.
inline constexpr Int kLoadPoint = 1;
inline constexpr Int kLoadUniform = 2;
inline constexpr Int kLoadPyramidal = 3;
inline constexpr Int kLoadParabolic = 4;
inline constexpr Int kLoadHertzian = 5;
inline constexpr Int kLoadAutomatic = 6;
inline constexpr Int kLoadSine = 7;
inline constexpr Int kLoadCosine = 8;
inline constexpr Int kLoadEdge = 9;

// Footprint pressures for the force f at the in-plane point (r, s) of a
// footprint centred at (r0, s0) with half sizes rl, sl (contact radii a, b for
// the Hertzian one). A footprint without area carries no pressure (0), and the
// Hertzian pressure is 0 outside its contact ellipse.
Real UniformSurfaceLoad(const Real* f, const Real* relementlength, const Real* selementlength);
Real PyramidalSurfaceLoad(const Real* f, const Real* r, const Real* s, const Real* r0, const Real* s0,
                          const Real* relementlength, const Real* selementlength);
Real ParabolicSurfaceLoad(const Real* f, const Real* r, const Real* s, const Real* r0, const Real* s0,
                          const Real* relementlength, const Real* selementlength);
Real CosineSurfaceLoad(const Real* f, const Real* r, const Real* s, const Real* r0, const Real* s0,
                       const Real* relementlength, const Real* selementlength);
Real SineSurfaceLoad(const Real* f, const Real* r, const Real* s, const Real* r0, const Real* s0,
                     const Real* relementlength, const Real* selementlength);
Real HertzianSurfaceLoad(const Real* f, const Real* r, const Real* s, const Real* r0, const Real* s0,
                         const Real* rcontradius, const Real* scontradius);

// Surface traction magnitude alpha and direction t_user(3) at the point
// coords(3) of a surface with direction cosines dircos(3,3); updates the
// nearest-element rows of dprops. elemid absent: element 0. A step outside
// jobdata::stepid ("No step kind for the step of dsload, ...") and a
// coordinate, cosine or read dprops/cprops value that is not finite
// ("coords not finite in dsload.") are refused (-2): alpha and t_user zero,
// dprops as it came.
void dsload(Real* alpha, Real* t_user, const Int* kstep, const Real* coords, const Real* dircos, const Real* cprops,
            Real* dprops, const Int* nimp, const Int* elemid);

// Edge line load of the impactors whose number the surface name holds.
void deload(Real* alpha, Real* t_user, const Int* kstep, const Int* kinc, const Real* time, const Int* noel,
            const Int* npt, const Real* coords, const Real* dircos, const Int* jltyp, const char* sname,
            const Real* cprops, const Real* dprops, const Int* nimp, TextLen sname_len);

// Concentrated load from the contact force cforce; ldflag 0 on entry is set
// from the keywords of the surface name.
void cload(Real* f, Int* ldflag, const Real* cforce, const char* sname, TextLen sname_len);

// Amplitude from the table xydata = (abscissas, values) at xvalue.
void CAMPLITUDE(Real* amp, const Real* xydata, const Real* xvalue, const Int* ndata, const Logical* skip);
// Loading-unloading amplitude: passed keeps the largest xvalue seen, kHuge
// once unloading started (the table is then read in reverse order).
void CHYSTERESIS(Real* amp, Real* passed, const Real* xydata, const Real* xvalue, const Int* ndata,
                 const Logical* skip);

// Load kind named by the last keyword found in the surface name, 0 when none.
Int GetLoadKind(const char* sname, TextLen sname_len);
// Product of the symmetry factors named in the surface name (1/2 for each of
// "SYMX", "SYMY", "SYM2", 1/4 for "SYM4").
Real GetSymmetryFactor(const char* sname, TextLen sname_len);

}  // namespace qw
