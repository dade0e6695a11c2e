// Pressure distributions over the footprint of an impactor.
#include <cmath>

#include "elements/surface_loads.hpp"

namespace qw {
namespace {

// A footprint of zero (or negative) size has no area to carry a pressure.
bool has_area(Real rl, Real sl) { return rl > 0.0 && sl > 0.0; }

}  // namespace

Real UniformSurfaceLoad(const Real* f, const Real* relementlength, const Real* selementlength) {
  const Real rl = *relementlength, sl = *selementlength;
  if (!has_area(rl, sl)) return 0.0;
  return *f / (4.0 * rl * sl);
}

Real PyramidalSurfaceLoad(const Real* f, const Real* r, const Real* s, const Real* r0, const Real* s0,
                          const Real* relementlength, const Real* selementlength) {
  const Real rl = *relementlength, sl = *selementlength;
  if (!has_area(rl, sl)) return 0.0;
  return *f / (rl * sl) * (rl - std::abs(*r - *r0)) / rl * (sl - std::abs(*s - *s0)) / sl;
}

Real ParabolicSurfaceLoad(const Real* f, const Real* r, const Real* s, const Real* r0, const Real* s0,
                          const Real* relementlength, const Real* selementlength) {
  const Real rl = *relementlength, sl = *selementlength;
  if (!has_area(rl, sl)) return 0.0;
  const Real dr = *r - *r0, ds = *s - *s0;
  return 3.0 * *f / (8.0 * rl * sl) * (1.0 - dr * dr / (rl * rl + rl * sl) - ds * ds / (sl * sl + rl * sl));
}

// The half-period bumps over the footprint [-rl, rl] x [-sl, sl]: zero on its
// edges and outside it, positive inside, and scaled so that they carry f
// (the integral of cos(pi x / (2 l)) over [-l, l] is 4 l / pi).
Real CosineSurfaceLoad(const Real* f, const Real* r, const Real* s, const Real* r0, const Real* s0,
                       const Real* relementlength, const Real* selementlength) {
  const Real rl = *relementlength, sl = *selementlength;
  if (!has_area(rl, sl)) return 0.0;
  const Real dr = *r - *r0, ds = *s - *s0;
  if (std::abs(dr) > rl || std::abs(ds) > sl) return 0.0;
  return *f * kPi * kPi / (16.0 * rl * sl) * std::cos(0.5 * kPi * dr / rl) * std::cos(0.5 * kPi * ds / sl);
}

// The same bump: as a sine it is measured from the footprint's lower edges,
// sin(pi (x + l) / (2 l)) = cos(pi x / (2 l)).
Real SineSurfaceLoad(const Real* f, const Real* r, const Real* s, const Real* r0, const Real* s0,
                     const Real* relementlength, const Real* selementlength) {
  return CosineSurfaceLoad(f, r, s, r0, s0, relementlength, selementlength);
}

Real HertzianSurfaceLoad(const Real* f, const Real* r, const Real* s, const Real* r0, const Real* s0,
                         const Real* rcontradius, const Real* scontradius) {
  const Real a = *rcontradius, b = *scontradius;
  if (!has_area(a, b)) return 0.0;
  const Real dr = *r - *r0, ds = *s - *s0;
  const Real inside = 1.0 - dr * dr / (a * a) - ds * ds / (b * b);
  if (inside <= 0.0) return 0.0;  // outside the contact ellipse
  return 3.0 * *f / (2.0 * kPi * a * b) * std::sqrt(inside);
}

}  // namespace qw
