/*
 * Exposes getbukdatafromdds, which fills one record of 12 reals and 4 integers per interface,
 * damage case and section.
 */
#include "python/binding.hpp"
#include "delamination/delamination_search.hpp"

namespace qw::py {

// nplies is one more than the interfaces in delamdds; for example, shape 3 by 7 by ndmg gives 8
// plies. defint defaults to 2147483647, the largest 32-bit signed int.
static const RoutineDef defs[] = {
    QW_ROUTINE("getbukdatafromdds",
               "bukrealdatalist: out d(12,nplies-1,ndmg,nsec); bukintdatalist: out i(4,nplies-1,ndmg,nsec); "
               "delamdds: d(3,nplies-1,ndmg); plydshape: i(nplies-1,ndmg); comprstrength: d(nsec); "
               "plyelastic: d(9,nplies,nsec); plyorientation: d(nplies,nsec); plythickness: d(nplies,nsec); "
               "sectionlist: i(nplies,nsec); ndmg: i = shape(delamdds, 2); nplies: i = shape(delamdds, 1) + 1; "
               "nsec: i = shape(comprstrength, 0); defint: i = 2147483647",
               GetBukDataFromDDS),
};

extern const RoutineTable sublaminate_data{defs};

}  // namespace qw::py
