/*
 * Exposes getdamagedatafromfile to the Python binding, with two 256-character paths and ply and
 * section counts.
 */
#include "python/binding.hpp"
#include "io/damage_card.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("getdamagedatafromfile", "filepath: s(256); workspace: s(256); nplies: i; nsec: i",
               getdamagedatafromfile),
};

extern const RoutineTable iohandling_damage_card{defs};

}  // namespace qw::py
