// Failure-mode drivers of the general, fibre and core damage kinds: the
// criterion chosen by a selector for one ply of a section, with the ply's
// strengths (and elastic constants) read from the per-ply material arrays
// psprops(10, nlayer, nsec) and peprops(9, nlayer, nsec).
//
// Each returns a flag (1.0 once the effort reaches 1) and the effort, both 0
// for selector 0. A selector outside the driver's table records error -2 and
// leaves both 0, as does a ply or section index outside the arrays.
// plyorientation is accepted and not read.
//
// The *OfPly forms are the same drivers on what they read of the ply, for a
// caller that reads the ply's column itself (the damage field reads it from
// the records): the selector's warning and the criteria are theirs, the
// entries above add the ply and section check and read the column.
#pragma once

#include "core/native.hpp"
#include "failure/ply_columns.hpp"

namespace qw {

// gpflag 1 max nominal, 2 quadratic nominal, 3 linear, 4 quadratic, 5 Norris,
// 6 Yamada-Sun interaction, 7 Camanho's and 8 the orthotropic polynomial
// (Tsai-Wu) criterion.
void generalfailure(Real* fgp, Real* rgp, const Real* plystress, const Real* psprops, const Real* plyorientation,
                    const Int* layer, const Int* nlayer, const Int* isec, const Int* nsec, const Int* gpflag);

// fbflag 1 max nominal, 2 quadratic nominal, 3 Hashin, 4 Chang-Chang,
// 5 Christensen, 6 Camanho's polynomial, 7 Tsai-Wu, 8-11 the interaction
// forms of the general criteria 3-6, 12 LaRC04, 13 LaRC05.
void fiberbreakage(Real* ffb, Real* rfb, const Real* plystress, const Real* peprops, const Real* psprops,
                   const Real* plyorientation, const Int* layer, const Int* nlayer, const Int* isec,
                   const Int* nsec, const Int* fbflag);

// ccflag 0, 1 and 2 are accepted and evaluate no criterion.
void corecrushing(Real* fcc, Real* rcc, const Real* plystress, const Real* psprops, const Real* plyorientation,
                  const Int* layer, const Int* nlayer, const Int* isec, const Int* nsec, const Int* ccflag);

void GeneralFailureOfPly(Real* fgp, Real* rgp, const Real* plystress, const PlyStrengths& x, Int gpflag);
void FiberBreakageOfPly(Real* ffb, Real* rfb, const Real* plystress, const PlyElastic& e, const PlyStrengths& x,
                        Int fbflag);
void CoreCrushingOfPly(Real* fcc, Real* rcc, Int ccflag);

}  // namespace qw
