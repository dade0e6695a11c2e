#include "failure/delamination_criteria.hpp"

#include <algorithm>
#include <cmath>

#include "failure/action_plane.hpp"

namespace qw {

namespace {

constexpr Real kPuckParameters[4] = {0.3, 0.2, 0.15, 0.15};

Real square(Real v) { return v * v; }

// Normal strengths by the sign of the normal stress: a zero stress takes the
// compressive one.
Real by_sign(Real stress, Real tension, Real compression) { return stress > 0.0 ? tension : compression; }

}  // namespace

void DelLee(Real* rdel, const Real* s33, const Real* s12, const Real* s13, const Real* xt33,
            const Real* xc33, const Real* ilss) {
  // The normal quotient keeps its sign: with shear a compressive s33 never
  // governs; without shear it is the result (negative under compression).
  const Real normal = *s33 / by_sign(*s33, *xt33, *xc33);
  const Real shear = std::sqrt(square(*s12) + square(*s13)) / *ilss;
  *rdel = shear == 0.0 ? normal : std::max(shear, normal);
}

void DelOchoaEngblom(Real* rdel, const Real* s33, const Real* s13, const Real* s23, const Real* xt33,
                     const Real* xc33, const Real* ilss) {
  *rdel = std::sqrt((square(*s23) + square(*s13)) / square(*ilss) + square(*s33 / by_sign(*s33, *xt33, *xc33)));
}

void DelHashin(Real* rdel, const Real* s33, const Real* s13, const Real* s23, const Real* xt22,
               const Real* xc22, const Real* ilss) {
  *rdel = std::sqrt(square(*s33 / by_sign(*s33, *xt22, *xc22)) + square(*s23 / *ilss) + square(*s13 / *ilss));
}

void DelPuck(Real* rdel, const Real* s33, const Real* s13, const Real* s23, const Real* xt22,
             const Real* xc22, const Real* ilss, const Real* gp) {
  const PuckParameters p = PuckParametersFrom(gp ? gp : kPuckParameters);
  *rdel = PuckActionPlaneExposure(*s33, *s13, *s23, *xt22, PuckTransverseResistance(*xc22, p), *ilss, p);
}

void DelChoiChang(Real* rdel, const Real* s22l, const Real* s13l, const Real* s23u, const Real* xt22l,
                  const Real* xc22l, const Real* ilssl, const Real* ilssu, const Real* da) {
  const Real y = by_sign(*s22l, *xt22l, *xc22l);
  *rdel = std::sqrt(opt(da, 1.8) * (square(*s23u / *ilssu) + square(*s22l / y) + square(*s13l / *ilssl)));
}

void DelChai(Real* rdel, const Real* s22l, const Real* s13l, const Real* s23u, const Real* xt22l,
             const Real* xc22l, const Real* x23u, const Real* ilssl, const Real* df1, const Real* df2,
             const Real* df3) {
  const Real y = by_sign(*s22l, *xt22l, *xc22l);
  const Real v = *df1 * square(*s22l / y) + *df2 * square(*s23u / *x23u) + 1.875 * *df3 * square(*s13l / *ilssl);
  *rdel = v > 0.0 ? std::sqrt(v) : 0.0;
}

}  // namespace qw
