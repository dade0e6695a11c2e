/*
 * Binds minors, cofactors, matrix norms and the modal assurance criterion into the math namespace.
 * Each scalar result comes back as the Python return value.
 */
#include "python/binding.hpp"
#include "numerics/minors.hpp"

namespace qw::py {

// The sizes k, m and n come from the input arrays, so a caller passes explicitly only the indices
// i and j and the exponent p.
static const RoutineDef defs[] = {
    QW_ROUTINE("getprincipleminor", "getprincipleminor: ret d; sm: d(k,k); i: i; k: i = shape(sm, 0)",
               GetPrincipleMinor),
    QW_ROUTINE("getfirstminor", "getfirstminor: ret d; sm: d(k,k); i: i; j: i; k: i = shape(sm, 0)",
               GetFirstMinor),
    QW_ROUTINE("getcofactor", "getcofactor: ret d; mij: d; i: i; j: i", GetCofactor),
    QW_ROUTINE("spectralnorm", "spectralnorm: ret d; x: d(m,n); m: i = shape(x, 0); n: i = shape(x, 1)",
               SpectralNorm),
    QW_ROUTINE("nuclearnorm", "nuclearnorm: ret d; x: d(m,n); m: i = shape(x, 0); n: i = shape(x, 1)",
               NuclearNorm),
    QW_ROUTINE("schattennorm", "schattennorm: ret d; x: d(m,n); p: d; m: i = shape(x, 0); n: i = shape(x, 1)",
               SchattenNorm),
    QW_ROUTINE("matrixmodalassurancecriterion",
               "xs: d(n,n); ys: d(n,n); mac: out d(n,n); n: i = shape(xs, 0)", MatrixModalAssuranceCriterion),
};

extern const RoutineTable math_minors{defs};

}  // namespace qw::py
