// The strength that governs a normal stress: tension for a stress of zero or
// more, compression below zero. Strengths are positive numbers.
#pragma once

#include "core/native.hpp"

namespace qw {

constexpr Real StrengthBySign(Real stress, Real tension, Real compression) {
  return stress >= 0.0 ? tension : compression;
}

// The sign a zero normal stress takes where its side must match another's: a
// zero has no sign of its own, so it takes the side of `partner` (a transverse
// stress that of its transverse partner); any other stress keeps its own.
constexpr Real SideOf(Real stress, Real partner) { return stress == 0.0 ? partner : stress; }

}  // namespace qw
