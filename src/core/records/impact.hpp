// Impact, load, damage, buckling and fatigue-cycle records.
#pragma once

#include "core/allocatable.hpp"

namespace qw {

namespace impactdata {
inline Allocatable<Real, 2> cprops;   // twenty values per impactor (rows in impactor_column.hpp)
inline Allocatable<Real, 2> csvars;   // state table of the impact element
}  // namespace impactdata

namespace loaddata {
inline Int nimp = 0;
inline Allocatable<Real, 2> dprops;   // twelve values per impactor
}  // namespace loaddata

namespace damagedata {
inline Int ndmg = 0;
inline Allocatable<Int, 1> damagedds;
inline Allocatable<Real, 3> generaldds;
inline Allocatable<Real, 3> fiberdds;
inline Allocatable<Real, 3> matrixdds;
inline Allocatable<Real, 3> delamdds;
inline Allocatable<Real, 3> coredds;
inline Allocatable<Real, 3> userdds;
inline Allocatable<Real, 2> dmgshape;
inline Allocatable<Real, 2> dmgplane;
inline Allocatable<Real, 4> dmgpoints;
}  // namespace damagedata

namespace bukdata {
inline Allocatable<Int, 4> bukintdatalist;
inline Allocatable<Real, 4> bukrealdatalist;
}  // namespace bukdata

namespace shokriehdata {
inline Real dnf = 0.0;
inline Real dnfshok = 0.0;
inline Allocatable<Real, 2> cycles;
inline Allocatable<Real, 2> cycleprops;   // a column per solver step (rows in cycle_parameters.hpp)
}  // namespace shokriehdata

}  // namespace qw
