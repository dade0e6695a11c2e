// The strength that governs a normal stress: tension for a stress of zero or
// more, compression below zero. Strengths are positive numbers.
#pragma once

#include "core/native.hpp"

namespace qw {

constexpr Real StrengthBySign(Real stress, Real tension, Real compression) {
  return stress >= 0.0 ? tension : compression;
}

}  // namespace qw
