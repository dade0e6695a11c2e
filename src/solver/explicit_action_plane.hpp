// Fibre and action-plane matrix damage of an orthotropic ply for a block of
// points of an explicit solver: fibre tension and compression damage with
// bilinear softening, Wiegand's inter-fibre index, Bogenfeld damage on the
// fracture plane and stiffness degradation on that plane, keeping the normal
// stiffness of a closed crack.
#pragma once

#include "core/native.hpp"

namespace qw {

// The explicit material-point argument list; arrays (point, component),
// components in cyclic order (11, 22, 33, 12, 23, 31) with tensorial shear.
// straininc(:, 3) receives the thickness strain of plane-stress blocks
// (ndir 3, nshr 1). Needs nstatev >= 47; damage is followed for 3D blocks
// with the long property form; other sizes and unknown ply or section
// numbers of the one-value form record error -2 and leave the outputs zero.
// A state that holds a damage without its onset values (a seeded damaged
// region) takes the onset of that mode from the ply; a ply that gives none
// refuses the point (-2): zero stress and energies, the state as it came.
void vumat_bogenfeld(const Int* nblock, const Int* ndir, const Int* nshr, const Int* nstatev, const Int* nfieldv,
                     const Int* nprops, const Int* lanneal, const Real* steptime, const Real* totaltime,
                     const Real* dt, const char* cmname, const Real* coordmp, const Real* charlength,
                     const Real* props, const Real* density, Real* straininc, const Real* relspininc,
                     const Real* tempold, const Real* stretchold, const Real* defgradold, const Real* fieldold,
                     const Real* stressold, const Real* stateold, const Real* enerinternold,
                     const Real* enerinelasold, const Real* tempnew, const Real* stretchnew,
                     const Real* defgradnew, const Real* fieldnew, Real* stressnew, Real* statenew,
                     Real* enerinternnew, Real* enerinelasnew, TextLen cmname_len);

}  // namespace qw
