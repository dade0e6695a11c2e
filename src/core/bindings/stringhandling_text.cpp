#include "python/binding.hpp"
#include "core/strings.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("match", "flag: ret b; a: s(*); b: s(*)", match),
    QW_ROUTINE("lowercase", "lowercase: ret s(n); s: s(*); n: i", lowercase),
};

extern const RoutineTable stringhandling_text{defs};

}  // namespace qw::py
