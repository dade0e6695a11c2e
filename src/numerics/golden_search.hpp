// Maximum of a function of one variable on an interval, by reverse
// communication: the caller evaluates the function wherever the search asks.
//
// Two modes: a golden-section search narrowing a four-point bracket and ending
// with a parabolic estimate, and a stepped scan keeping the best sample. The
// whole state lives in the caller's variables (x, y, xmove, ymove, lplimits,
// xdir, increment, proc, isgolden). A range given from its upper end to its
// lower one is searched as the same range. The golden search never asks for
// an abscissa outside its range: its estimate is the parabola's vertex only
// where the parabola opens downwards with its vertex in the window, else the
// best window point sampled (a range of one point ends at that point). The
// scan samples the end of its range too when its steps stop short of it (see
// numerics/stepped_scan.hpp).
//
// A state that would index outside x or y (fewer than 4 points for the golden
// mode, an increment outside 0..npoints), a range end that is not a finite
// number, or a scan step that is not a positive finite number or is lost in
// the rounding of the abscissa, records error -2 and ends the search (finish
// true, update false).
#pragma once

#include "core/native.hpp"

namespace qw {

inline constexpr Real kGoldenRatio = 1.618033988749895;
inline constexpr Real kGoldenRatio2 = 2.618033988749895;  // kGoldenRatio + 1

void IniGoldenSearch(Real* x, Real* y, Real* xmove, Real* lplimits, Int* incr, Int* subcall,
                     Logical* golden, Logical* finish, const Real* xlow, const Real* xup,
                     const Real* dx, const Int* gsflag, const Int* npoints);

void GSSAFE(Real* xi, Real* yi, const Real* dx, Real* x, Real* y, Real* xmove, Real* ymove,
            Real* lplimits, Int* xdir, Int* increment, Int* proc, Logical* isgolden,
            Logical* update, Logical* finish, const Real* defaultvalue, const Int* npoints);

void GetNextFromGoldenSearch(Real* xnext, Real* dx, Real* x, const Real* y, Real* xmove,
                             Real* ymove, Int* xdir, Int* increment, const Int* npoints);

// The vertex of the parabola through the three best window points where it
// opens downwards and the vertex lies in the window; defaultvalue for three
// points on a line where it lies in the window; otherwise the best window
// point sampled (while the first bracket is sampled, xdir 0, its first
// `increment` points with their values in y).
void GetMaximumFromGoldenSearch(Real* xmax, const Real* y, const Real* xmove, const Real* ymove,
                                const Real* defaultvalue, const Int* xdir, const Int* increment,
                                const Int* npoints);

}  // namespace qw
