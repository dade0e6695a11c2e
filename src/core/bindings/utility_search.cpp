#include "python/binding.hpp"
#include "core/search.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("cmplx_swap", "a: inout D; b: inout D", cSwap),
    QW_ROUTINE("real_swap", "a: inout d; b: inout d", fSwap),
    QW_ROUTINE("int_swap", "a: inout i; b: inout i", iSwap),
};

extern const RoutineTable utility_search{defs};

}  // namespace qw::py
