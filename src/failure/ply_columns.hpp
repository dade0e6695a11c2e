// What the failure-mode drivers read for one ply: its stresses, and the
// strengths and elastic constants of its column in the per-ply material
// arrays, indexed (value, ply, section).
#pragma once

#include "core/native.hpp"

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

PlyStress ReadPlyStress(const Real* plystress);

// Columns (layer, isec) of psprops(10, nlayer, nsec) and peprops(9, nlayer, nsec).
PlyStrengths ReadPlyStrengths(const Real* psprops, Int layer, Int nlayer, Int isec, Int nsec);
PlyElastic ReadPlyElastic(const Real* peprops, Int layer, Int nlayer, Int isec, Int nsec);

// True when 1 <= layer <= nlayer and 1 <= isec <= nsec; otherwise records
// error -2 "Unsupported ply or section index in <routine>" with (layer, isec).
bool PlyIndexIsValid(Int layer, Int nlayer, Int isec, Int nsec, const char* routine);

// The failure flag of an effort: 1.0 from an effort of 1 on.
constexpr Real FailureFlag(Real effort) { return effort >= 1.0 ? 1.0 : 0.0; }

}  // namespace qw
