/*
 * Exports the error routines rsxerr and xerr with texts naming each argument, its direction and
 * type.
 */
#include "python/binding.hpp"
#include "core/error_record.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("rsxerr", "reset: out i; lop: b", rsxerr),
    QW_ROUTINE("xerr", "lop: i; xerrmsg: s(80); intv: i(:); realv: d(:); asciim: i(:,:); pyerr: inout i = 0.0", xerr),
};

extern const RoutineTable errorhandling_record{defs};

}  // namespace qw::py
