/*
 * Exposes getmaterialdatafromfile to the Python binding, with two 256-character paths and ply and
 * section counts.
 */
#include "python/binding.hpp"
#include "io/material_card.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("getmaterialdatafromfile", "filepath: s(256); workspace: s(256); nplies: i; nsec: i",
               getmaterialdatafromfile),
};

extern const RoutineTable iohandling_material_card{defs};

}  // namespace qw::py
