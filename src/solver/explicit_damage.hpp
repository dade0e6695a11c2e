// Continuum damage of an orthotropic ply for a block of points of an explicit
// solver: sign-dependent moduli, nonlinear shear, six failure-criterion
// families on nine modes, bilinear softening regularised by the crack-band
// length, crushing, permanent strains and strain-rate terms.
#pragma once

#include "core/native.hpp"

namespace qw {

// The explicit material-point argument list; arrays (point, component),
// components in cyclic order (11, 22, 33, 12, 23, 31) with tensorial shear.
// Needs ndir = nshr = 3, nstatev >= 82 and nprops >= 39; other sizes record
// error -2 and leave the outputs zero.
void vumat_cartesian(const Int* nblock, const Int* ndir, const Int* nshr, const Int* nstatev, const Int* nfieldv,
                     const Int* nprops, const Int* lanneal, const Real* steptime, const Real* totaltime,
                     const Real* dt, const char* cmname, const Real* coordmp, const Real* charlength,
                     const Real* props, const Real* density, const Real* straininc, const Real* relspininc,
                     const Real* tempold, const Real* stretchold, const Real* defgradold, const Real* fieldold,
                     const Real* stressold, const Real* stateold, const Real* enerinternold,
                     const Real* enerinelasold, const Real* tempnew, const Real* stretchnew,
                     const Real* defgradnew, const Real* fieldnew, Real* stressnew, Real* statenew,
                     Real* enerinternnew, Real* enerinelasnew, TextLen cmname_len);

}  // namespace qw
