#include "python/binding.hpp"
#include "core/array_build.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("vectorsplit", "a: d(n); b: out d(n/k,k); k: i; n: i = shape(a, 0)", VectorSplit),
    QW_ROUTINE("geteyematrix", "a: out d(n,n); k: i = 0; n: i", GetEyeMatrix),
    QW_ROUTINE("getidentitymatrix", "a: out d(n,n); n: i", GetIdentityMatrix),
};

extern const RoutineTable utility_construction{defs};

}  // namespace qw::py
