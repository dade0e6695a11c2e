// What the failure-mode drivers read for one ply: its stresses, and the
// strengths, elastic constants, criterion parameters, angle and thickness of
// its column in the per-ply material and section arrays, indexed (value,
// ply, section) or (ply, section).
#pragma once

#include "core/native.hpp"
#include "core/section_block.hpp"
#include "core/small_matrix.hpp"

namespace qw {

// Ply stresses in Nye order (11, 22, 33, 12, 13, 23).
struct PlyStress {
  Real s11, s22, s33, s12, s13, s23;
};

// The ply strength vector (Xt, Yt, Zt, Xc, Yc, Zc, S12, S13, S23, ILSS).
struct PlyStrengths {
  Real xt, yt, zt, xc, yc, zc, s12, s13, s23, ilss;
};

// The nine elastic constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23).
struct PlyElastic {
  Real e1, e2, e3, nu12, nu13, nu23, g12, g13, g23;
};

// The ply's matrix-cracking parameter list as it lies in its pdprops
// column: n values (none when no column is given), ending at the first one
// equal to the caller's mark of an unset value.
struct PlyParameters {
  const Real* values = nullptr;
  Int n = 0;
};

// What the delamination driver reads of each of the two plies at an interface.
struct InterfacePly {
  PlyStrengths strengths;
  PlyElastic elastic;
  Real angle;      // degrees
  Real thickness;
};

PlyStress ReadPlyStress(const Real* plystress);

// Columns (layer, isec) of psprops(10, nlayer, nsec) and peprops(9, nlayer, nsec).
PlyStrengths ReadPlyStrengths(const Real* psprops, Int layer, Int nlayer, Int isec, Int nsec);
PlyElastic ReadPlyElastic(const Real* peprops, Int layer, Int nlayer, Int isec, Int nsec);

// Ply `ply` of one section of psprops and peprops: rows 1-10 and 1-9 (the
// first temperature), each as the block reads it.
PlyStrengths PlyStrengthsOf(const SectionBlock& psprops, Int ply);
PlyElastic PlyElasticOf(const SectionBlock& peprops, Int ply);

// The nine constants in their order, as the routines that take a ply's
// elastic column read them.
Vec<9> ElasticValues(const PlyElastic& e);

// True when 1 <= layer <= nlayer and 1 <= isec <= nsec; otherwise records
// error -2 "Unsupported ply or section index in <routine>" with (layer, isec).
bool PlyIndexIsValid(Int layer, Int nlayer, Int isec, Int nsec, const char* routine);

// The failure flag of an effort: 1.0 from an effort of 1 on.
constexpr Real FailureFlag(Real effort) { return effort >= 1.0 ? 1.0 : 0.0; }

}  // namespace qw
