/*
 * Routine table for the damage data sets, which read a damage state at a Gauss point, record one,
 * test whether a point lies in a damage and give the extent of a projected damage.
 */
#include "failure/damage_data_sets.hpp"
#include "python/binding.hpp"

namespace qw::py {

// The two sdv shapes differ: getdamagefromdds reads and rewrites twelve entries in place, while
// updatedds only reads the five flags.
static const RoutineDef defs[] = {
    QW_ROUTINE("getdamagefromdds",
               "sdv: inplace d(12) {damage state: flags 1-6, knock-down factor in 12}; gpcoords: d(3); "
               "refcos: d(3,3); ilay: i; isec: i",
               GetDamageFromDDS),
    QW_ROUTINE("updatedds",
               "ierror: out i; sdv: d(5) {flags of the damage kinds 1-5}; gpcoords: d(3); refcoords: d(3); "
               "refcos: d(3,3); ilay: i; isec: i; idmg: i",
               UpdateDDS),
    QW_ROUTINE("pointindamage",
               "pointindamage: ret b; point: d(3); dmgcos: d(3,3); dmgorigin: d(3); dmgangle: d; plyangle: d; "
               "a: d; b: d; modeid: i; dmgid: i; layid: i; skip: b",
               PointInDamage),
    QW_ROUTINE("getextentofprojecteddamage",
               "halfaxis: inout d(2); gpcoords: d(3); refcoords: d(3); refcos: d(3,3); theta: d; mdmg: d",
               getextentofprojecteddamage),
};

// extern gives this const table external linkage, so damage.cpp can list it.
extern const RoutineTable damage_data_sets{defs};

}  // namespace qw::py
