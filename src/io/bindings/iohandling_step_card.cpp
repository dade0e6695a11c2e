/*
 * Exposes getstepdatafromfile to the Python binding, with two 256-character paths and a step
 * count.
 */
#include "python/binding.hpp"
#include "io/step_card.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("getstepdatafromfile", "filepath: s(256); workspace: s(256); nsteps: i", getstepdatafromfile),
};

extern const RoutineTable iohandling_step_card{defs};

}  // namespace qw::py
