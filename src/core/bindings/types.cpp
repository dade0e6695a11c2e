#include "python/binding.hpp"
#include "core/records/job.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_CONST_INT(cb, types::cb),
    QW_CONST_INT(i2, types::i2),
    QW_CONST_INT(i4, types::i4),
    QW_CONST_INT(i8, types::i8),
    QW_CONST_INT(sp, types::sp),
    QW_CONST_INT(dp, types::dp),
    QW_CONST_INT(qp, types::qp),
};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {nullptr};

extern const NamespaceDef ns_types = {"types", variables, std::span(tables, 0)};

}  // namespace qw::py
