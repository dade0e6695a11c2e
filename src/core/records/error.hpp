// The first-error record.
#pragma once

#include "core/allocatable.hpp"

namespace qw::errorhandling {

inline Allocatable<Int, 1> errintv;
inline Allocatable<Real, 1> errrealv;
inline Allocatable<Int, 2> errasciim;   // (character position, name)
inline char errstring[80] = {};
inline Int errstat = 0;

}  // namespace qw::errorhandling
