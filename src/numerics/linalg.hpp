// Dense linear algebra over LAPACK and BLAS: inverse, determinants, symmetric
// eigenproblems, singular values, Cholesky factor, scaled products, power
// iteration, conjugate gradients and the Householder reflector.
//
// Matrices are column-major; n, m, k are their extents. Inputs are never
// changed. What each output holds after a singular or failed computation is
// part of the interface (callers in the mechanics rely on it).
#pragma once

#include "core/native.hpp"

namespace qw {

// Every entry of a failed Cholesky factor.
inline constexpr Real kCholeskyFailed = -kHuge;

// ainv = a^-1 (dgetrf + dgetri), the routine's entry: a matrix with an entry
// that is not finite gives NaN throughout, without a record; otherwise as
// InvertMatrix.
void MatrixInverse(const Real* a, Real* ainv, const Int* n);
// ainv = a^-1 for the library's own matrices, telling whether the inversion
// succeeded. An exactly singular a records "Matrix inverse becomes
// numerically singular!" and leaves the packed LU factors of the row-permuted
// a in ainv (false). An infinite entry is inverted as LAPACK does (the
// infinite compliance of a degenerate phase becomes a zero stiffness).
bool InvertMatrix(const Real* a, Real* ainv, Int n);

// lud = det(a) from the LU factors; 0 with a record for a singular a, 1 for n = 0.
void LUFactDeterminant(Real* lud, const Real* a, const Int* n);

// pd = cofactor expansion along the first row; pdflag -1 (default) the
// determinant, 1 the permanent, otherwise term i weighted by pdflag^(i-1).
void Determinant(Real* pd, const Real* a, const Int* n, const Int* pdflag);

// Eigenvectors z (columns, ascending eigenvalues) of the symmetric a (upper
// triangle read). eigvals, when given with every entry negative, receives the
// eigenvalues; otherwise it is left alone.
void MatrixEigenVectors(const Real* a, Real* z, const Int* n, Real* eigvals);

// Eigenvalues d (ascending) of the symmetric a (upper triangle read).
void MatrixEigenvalues(const Real* a, Real* d, const Int* n);

// a = u * s * v with u (m,m), s (m,n) diagonal, v (n,n) = V transposed.
void SingularValueDecomposition(const Real* a, Real* u, Real* s, Real* v, const Int* m, const Int* n);

// c = the upper Cholesky factor U (a = U^T U) with a's strictly lower part
// below it; kCholeskyFailed in every entry when a is not positive definite.
void CholeskyFactorization(const Real* a, Real* c, const Int* n);

// d = alpha * op(a) * op(b) + beta * c, op selected by sa, sb ("N", "T", "C").
void GeneralMatrixProduct(Real* d, const Real* alpha, const Real* a, const Real* b, const Real* beta,
                          const Real* c, const Int* m, const Int* n, const Int* k, const char* sa,
                          const char* sb, TextLen sa_len, TextLen sb_len);

// Dominant eigenpair by power iteration; eigenval is the Rayleigh quotient of
// the unit eigenvec. Optional: maxiter (2000), startvec (ones), abstol (1e-10).
void PowerIteration(Real* eigenval, Real* eigenvec, const Real* a, const Int* n, const Int* maxiter,
                    const Real* startvec, const Real* abstol);

// xgrad = the conjugate-gradient correction to x0 for a x = b (a square,
// symmetric positive definite): the estimate is x0 + xgrad.
void ConjugateGradient(Real* xgrad, const Real* a, const Real* b, const Real* x0, const Int* n,
                       const Int* m);

// thouse = I - 2 v v^T.
void GetHouseHolderTransformationMatrix(Real* thouse, const Real* v, const Int* n);

}  // namespace qw
