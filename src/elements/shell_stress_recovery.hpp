// Recovery of the transverse stresses of a shell element by equilibrium: the
// through-thickness normal stress profile of the element and the transverse
// shear stresses at the section points of one integration point.
#pragma once

#include "core/native.hpp"
#include "core/section_block.hpp"

namespace qw {

// Updates tnormalstress(:, elemid) (itnsflag != 0, column still zero) and
// tshearstress(:, :, gpid, elemid) (itshrflag != 0, slot still zero) of the
// shell element in slot elemid of section secid; every unsupported element,
// zero motion or filled store leaves the stores unchanged.
void GetShellTransverseStresses(Real* tnormalstress, Real* tshearstress, const Real* nodalcoords,
                                const Real* nodesmotion, const Real* sestress, const Real* sehmatrix,
                                const Real* sefmatrix, const Real* plyorientation, const Real* plythickness,
                                const Real* plyzcoord, const Real* plyelastic, const Int* elemsectionpoints,
                                const Real* elemcurvatures, const Int* elemkind, const Int* sectionlist,
                                const Int* elemid, const Int* gpid, const Int* secid, const Int* itnsflag,
                                const Int* itshrflag, const Int* nplies, const Int* nsec, const Int* nzcoord,
                                const Int* nintpoint, const Int* ndof, const Int* nnodes, const Int* nelem);

// The element's section as the recovery reads it: its own columns of the
// section tables, nplies plies and nzcoord = 2 nplies + 1 coordinates.
struct ShellSection {
  Int id;                 // the section's number, as the records name it
  const Real* hmatrix;    // H(2, 2)
  const Real* fmatrix;    // F(nzcoord, 4) of the flat section
  const Real* zcoord;     // (nzcoord)
  const Real* angles;     // (nplies), degrees
  const Real* thickness;  // (nplies)
  const Int* plies;       // material numbers (nplies), 2147483647 where no ply lies
  SectionBlock elastic;   // nine constants per ply; read for a curved element only
};

// GetShellTransverseStresses for an element of `section`, given its columns:
// the recovery reads nothing of the other sections.
void ShellTransverseStressesOfSection(Real* tnormalstress, Real* tshearstress, const Real* nodalcoords,
                                      const Real* nodesmotion, const Real* sestress, const ShellSection& section,
                                      const Int* elemsectionpoints, const Real* elemcurvatures, const Int* elemkind,
                                      Int elemid, Int gpid, Int itnsflag, Int itshrflag, Int nplies, Int nzcoord,
                                      Int nintpoint, Int ndof, Int nnodes, Int nelem);

}  // namespace qw
