/*
 * Binds the dense linear algebra routines into the math namespace: inverse, determinants, eigen-
 * and singular value decompositions, Cholesky, matrix products and iterative solvers. The
 * square-matrix routines take n from the first dimension of a, so an input is sized by its rows.
 */
#include "python/binding.hpp"
#include "numerics/linalg.hpp"

namespace qw::py {

// Defaults fill the tuning arguments. poweriteration runs at most 2000 iterations, starts from a
// vector of ones and uses an absolute tolerance of 1e-10. determinant gets pdflag -1.
// generalmatrixproduct takes m, n and k from the shapes of a and b.
static const RoutineDef defs[] = {
    QW_ROUTINE("matrixinverse", "a: d(n,n); ainv: out d(n,n); n: i = shape(a, 0)", MatrixInverse),
    QW_ROUTINE("lufactdeterminant", "lud: out d; a: d(n,n); n: i = shape(a, 0)", LUFactDeterminant),
    QW_ROUTINE("determinant", "pd: out d; a: d(n,n); n: i = shape(a, 0); pdflag: i = -1", Determinant),
    QW_ROUTINE("matrixeigenvectors", "a: d(n,n); z: out d(n,n); n: i = shape(a, 0); eigvals: inout d(n) = -1.",
               MatrixEigenVectors),
    QW_ROUTINE("matrixeigenvalues", "a: d(n,n); d: out d(n); n: i = shape(a, 0)", MatrixEigenvalues),
    QW_ROUTINE("singularvaluedecomposition",
               "a: d(m,n); u: out d(m,m); s: out d(m,n); v: out d(n,n); m: i = shape(a, 0); n: i = shape(a, 1)",
               SingularValueDecomposition),
    QW_ROUTINE("choleskyfactorization", "a: d(n,n); c: out d(n,n); n: i = shape(a, 0)", CholeskyFactorization),
    QW_ROUTINE("generalmatrixproduct",
               "d: out d(m,n); alpha: d; a: d(m,k); b: d(k,n); beta: d; c: d(m,n); m: i = shape(a, 0); "
               "n: i = shape(b, 1); k: i = shape(a, 1); sa: s(1); sb: s(1)",
               GeneralMatrixProduct),
    QW_ROUTINE("poweriteration",
               "eigenval: out d; eigenvec: out d(n); a: d(n,n); n: i = shape(a, 0); maxiter: i = 2000; "
               "startvec: d(n) = 1.0; abstol: d = 1e-10",
               PowerIteration),
    QW_ROUTINE("conjucategradient",
               "xgrad: out d(m); a: d(n,m); b: d(m); x0: d(m); n: i = shape(a, 0); m: i = shape(a, 1)",
               ConjugateGradient),
    QW_ROUTINE("gethouseholdertransformationmatrix", "thouse: out d(n,n); v: d(n); n: i = shape(v, 0)",
               GetHouseHolderTransformationMatrix),
};

extern const RoutineTable math_linalg{defs};

}  // namespace qw::py
