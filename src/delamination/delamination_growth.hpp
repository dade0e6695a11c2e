// Cycle-by-cycle growth of a delamination: a rectangular delamination at a ply
// interface of a compressed laminate, and the delamination that starts from a
// fibre crack in one ply under tension.
//
// The specimen is a stack of plies with angles layup(nplies) (degrees, ply 1 at
// the bottom), one thickness tply and the elastic constants props(1:9);
// props(11) is the Paris exponent nf and props(12) the coefficient cf. Each
// routine writes a results table of 13 reals per reported load cycle.
#pragma once

#include "core/native.hpp"

namespace qw {

// Columns 1 .. of results(13, totalcycles + 1): the cycle, Nx, the end
// displacement, length, width and area of the delamination, da/dN, db/dN and
// the energy release rates gx, gy, gy_left, gy_right. Optional: incyclejump (1),
// dmgincrement_in (the growth step of the energy release rates in length and
// in width; left out, each rate takes the step EnergyReleaseRate takes for
// it, a fixed share of the half-length or half-width it grows);
// instressratio is not used. The delamination never shrinks (a release rate
// at or below 0 grows nothing). A step that would reach the specimen's edge
// (longer than the specimen, or no clean strip beside it) is not made: that
// column and every later one hold the last size that fits and its rates, and
// a note (-1) names the interface and the cycle. An unloaded specimen keeps
// its size with rates 0. Refused with error -2 and the table zero: a cycle
// step below 1, a negative totalcycles, fewer than 12 properties or 6
// strains, an interface outside 1..nplies-1, ply constants without a
// positive definite plane-stress stiffness, a delamination size not above 0
// or outside the specimen, and a loading strain without strain or force
// along the load (indof(1) or Nx 0). A given growth step that leaves no
// finite release rate ends the run with error -2, later columns zero.
void DelaCompGrowth(const Real* layup, const Real* tply, const Real* indof, const Int* dela_interface,
                    const Real* props, const Real* length, const Real* width, const Real* extensdmg,
                    Real* results, const Real* dmgwidth, const Real* dmglength, const Int* totalcycles,
                    const Int* nplies, const Int* nprops, const Int* ndof, const Int* incyclejump,
                    const Real* instressratio, const Real* dmgincrement_in);

// DelaCompGrowth for a caller that reads only the rates of the table: a run
// stops before the specimen's edge alike, without the note.
void DelaCompGrowthRates(const Real* layup, const Real* tply, const Real* indof, const Int* dela_interface,
                         const Real* props, const Real* length, const Real* width, const Real* extensdmg,
                         Real* results, const Real* dmgwidth, const Real* dmglength, const Int* totalcycles,
                         const Int* nplies, const Int* nprops, const Int* ndof, const Int* incyclejump,
                         const Real* dmgincrement_in);

// Columns of results(13, 1000) for the cycles 0, cj, 2 cj, ... up to
// totalcycles: the cycle, Nx, the strain, length, width and area of the
// delamination, G1, the area growth rate, G2 and (column 1) the cycles to
// onset. Optional: incyclejump (totalcycles/10, at least 1), paris_ng (1, 0);
// instressratio, extensdmg, length and width are not used. A cycle step below
// 1, more than 1000 columns, a cracked ply outside 1..nplies, fewer than 12
// properties or 6 strains, ply constants without a positive definite
// plane-stress stiffness record error -2 and leave the table zero.
void delaTension(const Real* layup, const Real* tply, const Real* indof, const Int* ncrack, const Real* props,
                 const Real* length, const Real* width, const Real* extensdmg, Real* results,
                 const Real* indmgwidth, const Real* indmglength, const Real* l_crack, const Int* totalcycles,
                 const Int* nplies, const Int* nprops, const Int* ndof, const Int* incyclejump,
                 const Real* instressratio, const Real* paris_ng);

// Columns of the table of delaTension.
inline constexpr Int kTensionColumns = 1000;

}  // namespace qw
