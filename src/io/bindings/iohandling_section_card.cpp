/*
 * Exposes getsectiondatafromfile to the Python binding, with two 256-character path arguments.
 */
#include "python/binding.hpp"
#include "io/section_card.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("getsectiondatafromfile", "filepath: s(256); workspace: s(256)", getsectiondatafromfile),
};

extern const RoutineTable iohandling_section_card{defs};

}  // namespace qw::py
