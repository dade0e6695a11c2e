/*
 * Registers four routines of indentation.hpp as the table permcollection_indentation, which the
 * permcollection namespace lists; their results come back through the out arguments a0 (and a1),
 * not as a return value.
 */
#include "elements/indentation.hpp"
#include "python/binding.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("piorvane", "a0: out d; tges: d; delarea: d", PIOrvane),
    QW_ROUTINE("pisuresh", "a0: out d; a1: out d; amax: d; acr: d; kcce: d; lbnds: b; llesscrit: b", PISuresh),
    QW_ROUTINE("pitansunnonlinear", "a0: out d; amax: d; acr: d", PITanSunNonLinear),
    QW_ROUTINE("pitansunlinear", "a0: out d; amax: d; acr: d; ksc: d", PITanSunLinear),
};

extern const RoutineTable permcollection_indentation{defs};

}  // namespace qw::py
