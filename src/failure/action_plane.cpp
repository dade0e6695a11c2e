#include "failure/action_plane.hpp"

#include <cmath>

namespace qw {

Real PuckTransverseResistance(Real yc, const PuckParameters& p) { return 0.5 * yc / (1.0 + p.pperpc); }

Real PuckActionPlaneExposure(Real sn, Real tnl, Real tnt, Real yt, Real ra, Real rpar,
                             const PuckParameters& p) {
  const Real tnl2 = tnl * tnl, tnt2 = tnt * tnt;
  const Real shear2 = tnt2 + tnl2;
  const Real shear_part = tnt2 / (ra * ra) + tnl2 / (rpar * rpar);
  if (sn < 0.0) {
    const Real psigma = shear2 > 0.0 ? (p.pparac * tnl2 / rpar + p.pperpc * tnt2 / ra) * sn / shear2 : 0.0;
    return std::sqrt(shear_part + psigma * psigma) + psigma;
  }
  const Real pt = shear2 > 0.0 ? (p.pparat * tnl2 / rpar + p.pperpt * tnt2 / ra) / shear2 : 0.0;
  const Real normal = (1.0 / yt - pt) * sn;
  return pt * sn + std::sqrt(normal * normal + shear_part);
}

}  // namespace qw
