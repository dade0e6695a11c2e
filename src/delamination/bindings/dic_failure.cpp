/*
 * Exposes to Python the DIC compression failure check on a stress distribution, plus two strength
 * knockdown factors. One factor comes from the sublaminate buckling data lists and one is for a
 * central open hole.
 */
#include "python/binding.hpp"
#include "delamination/dic_failure.hpp"
#include "delamination/knockdown_factors.hpp"

namespace qw::py {

// bukrealdatalist and bukintdatalist use the layout written by delaminatedbucklinganalysis: 12
// reals and 4 integers per interface, so nplies - 1 columns.
static const RoutineDef defs[] = {
    QW_ROUTINE("getcomprfailurebydic",
               "fresult: out d(4); fcomprstressdistribution: out d(nstress,2); avgcomprstress: d(nstress); "
               "coords: d(nstress); plythickness: d(nplies); alpha: d; comprstrength: d; load: d; "
               "displacement: d; length: d; width: d; nplies: i = shape(plythickness, 0); "
               "nstress: i = shape(avgcomprstress, 0)",
               GetComprFailurebyDIC),
    QW_ROUTINE("getdmginfluencefactor",
               "getdmginfluencefactor: ret d; plythickness: d(nplies); bukrealdatalist: d(12,nplies-1); "
               "bukintdatalist: i(4,nplies-1); nplies: i = shape(plythickness, 0)",
               GetDmgInfluenceFactor),
    QW_ROUTINE("getcentralopenholefactor",
               "getcentralopenholefactor: ret d; plyelastic: d(9,nplies); plyorientation: d(nplies); "
               "plythickness: d(nplies); kt: d; radius: d; width: d; nplies: i = shape(plyelastic, 1)",
               GetCentralOpenHoleFactor),
};

// This is the only table listed by ns_dic.
extern const RoutineTable dic_failure{defs};

}  // namespace qw::py
