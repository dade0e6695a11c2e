// The largest value of a criterion over the angles of a plane, found by the
// golden-section search or the stepped scan of the numerical library. The
// work arrays live on the stack: at most kAngleSearchPoints angles.
#pragma once

#include "core/native.hpp"
#include "numerics/golden_search.hpp"

namespace qw {

inline constexpr Int kAngleSearchPoints = 200;

// Whether a search with this step ends within kAngleSearchPoints angles on an
// interval of the given width. A golden-section search (gsflag 1) always does;
// a stepped scan needs a positive step of at least width/(points - 1): a zero,
// negative or undefined step would never leave the interval.
inline bool AngleStepFits(Real step, Real width, Int gsflag) {
  return gsflag == 1 || (step > 0.0 && width / step <= kAngleSearchPoints - 1);
}

// Maximum of f(angle) over [xlow, xup] with step (or final bracket width) dx:
// gsflag 1 a golden-section search, any other value a stepped scan. The
// caller checks the step with AngleStepFits first.
template <class F>
Real MaximumOverAngle(F&& f, Real xlow, Real xup, Real dx, Int gsflag, Real defaultvalue) {
  const Int npoints = kAngleSearchPoints;
  Real x[kAngleSearchPoints], y[kAngleSearchPoints];
  Real xmove[4], ymove[4] = {0.0, 0.0, 0.0, 0.0}, lplimits[2];
  Int increment = 0, proc = 0, xdir = 0;
  Logical golden = 0, finish = 0, update = 0;
  IniGoldenSearch(x, y, xmove, lplimits, &increment, &proc, &golden, &finish, &xlow, &xup, &dx, &gsflag,
                  &npoints);
  Real xi = 0.0, yi = 0.0;
  while (!finish) {
    GSSAFE(&xi, &yi, &dx, x, y, xmove, ymove, lplimits, &xdir, &increment, &proc, &golden, &update, &finish,
           &defaultvalue, &npoints);
    if (update) yi = f(xi);
  }
  return yi;
}

}  // namespace qw
