#include "python/binding.hpp"
#include "core/records/error.hpp"

namespace qw::py {

static const VarDef variables[] = {
    QW_ARRAY(errintv, errorhandling::errintv),
    QW_ARRAY(errrealv, errorhandling::errrealv),
    QW_ARRAY(errasciim, errorhandling::errasciim),
    QW_TEXT(errstring, errorhandling::errstring),
    QW_INT(errstat, errorhandling::errstat),
};

// Routine tables of this namespace, in the order the namespace lists them.
extern const RoutineTable errorhandling_record;
static const RoutineTable* const tables[] = {&errorhandling_record};

extern const NamespaceDef ns_errorhandling = {"errorhandling", variables, tables};

}  // namespace qw::py
