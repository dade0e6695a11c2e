// Merging two vectors and the permutation that orders a vector.
#pragma once

#include "core/native.hpp"

namespace qw {

// merged(1:nx+ny): the values of x and y, a value common to both once, then
// defval (default the largest value of the type). Exactly:
//  1. the entries of x that equal no entry of y (order of x), then those of y
//     that equal no entry of x (order of y), then zeros;
//  2. each x(i) that equals no entry of merged goes to its first zero entry;
//  3. every zero entry becomes defval;
//  4. when x or y holds a zero, the first defval entry becomes zero again.
void fGetMerged(Real* merged, const Real* x, const Real* y, const Int* nx, const Int* ny,
                const Real* defval);
void iGetMerged(Int* merged, const Int* x, const Int* y, const Int* nx, const Int* ny,
                const Int* defval);

// iloc(1:xdim): the stable permutation that orders xarr ascending (descending
// for sflag = -1). fGetContinuous, the Python namespace's entry, refuses a
// value that is not finite (-2, "xarr not finite in fGetContinuous.", iloc
// zero); GetContinuousOrder, for the library's own callers, puts
// not-a-number values last, in position order.
void fGetContinuous(const Real* xarr, const Int* xdim, Int* iloc, const Int* sflag);
void GetContinuousOrder(const Real* xarr, const Int* xdim, Int* iloc, const Int* sflag);
void iGetContinuous(const Int* xarr, const Int* xdim, Int* iloc, const Int* sflag);

}  // namespace qw
