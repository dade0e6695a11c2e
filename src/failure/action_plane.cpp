/*
 * Puck's transverse plane resistance; yc 200 with p⊥− 0.15 gives about 86.96.
 */
#include "failure/action_plane.hpp"

namespace qw {

Real PuckTransverseResistance(Real yc, const PuckParameters& p) { return 0.5 * yc / (1.0 + p.pperpc); }

}  // namespace qw
