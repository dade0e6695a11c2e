/*
 * Pushes symmetric matrices toward definiteness: a projection clipping negative eigenvalues, a
 * nearest positive definite matrix from the symmetric polar factor, an alternating-projection
 * nearest correlation matrix, and a test and a distance built on them. Definiteness is judged by
 * whether CholeskyFactorization fails. A failing result is corrected by diagonal shifts or by
 * shrinkage toward the identity, at most kMaxDefiniteShifts times, after which a note is recorded
 * and the last matrix kept. The correlation routine calls the projection in each pass and the
 * nearest positive definite routine once afterwards.
 */
#include "numerics/nearness.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "numerics/arithmetic.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

using Matrix = std::vector<Real>;

Matrix square(Int n) { return Matrix(static_cast<std::size_t>(n) * n, 0.0); }

// A matrix passes when its Cholesky factor is not the failure marker throughout.
bool passes_cholesky(const Real* a, const Int* n) {
  Matrix c = square(*n);
  CholeskyFactorization(a, c.data(), n);
  // A failed factor holds kCholeskyFailed in every entry, while a successful one has a positive
  // diagonal, so one differing entry shows success.
  return std::any_of(c.begin(), c.end(), [](Real v) { return v != kCholeskyFailed; });
}

// Smallest entry, entries that are not a number passed over (NaN when all are).
Real smallest(const Matrix& v) {
  Real lo = std::numeric_limits<Real>::quiet_NaN();
  for (Real e : v)
    if (!std::isnan(e) && !(lo <= e)) lo = e;
  return lo;
}

Real largest(const Matrix& v) {
  Real hi = std::numeric_limits<Real>::quiet_NaN();
  for (Real e : v)
    if (!std::isnan(e) && !(hi >= e)) hi = e;
  return hi;
}

Real smallest_eigenvalue(const Matrix& a, const Int* n) {
  Matrix d(static_cast<std::size_t>(*n));
  MatrixEigenvalues(a.data(), d.data(), n);
  return smallest(d);
}

// Frobenius norm of x - y, summed row by row.
Real distance(const Real* x, const Real* y, const Int* n) {
  Matrix diff(x, x + static_cast<std::ptrdiff_t>(*n) * *n);
  MatrixSub(diff.data(), y, n, n);
  return MatrixNorm(diff.data(), n, n);
}

void add_to_diagonal(Matrix& a, Int n, Real shift) {
  const auto A = mat(a.data(), n, n);
  for (Int i = 1; i <= n; ++i) A(i, i) = A(i, i) + shift;
}

void record_shift_limit() {
  record_error(kNote, "No positive definite matrix within the shift limit!", {},
               {kMaxDefiniteShifts, 0});
}

}  // namespace

void GetProjectedSPD(Real* ppd, const Real* a, const Int* n) {
  const Int nn = *n;
  if (nn <= 0) return;
  Matrix s = square(nn), q = square(nn), d = square(nn), qd = square(nn), qt = square(nn), r = square(nn);
  MatrixSymmetrize(a, s.data(), n);
  // Each entry starts at -1 so that MatrixEigenVectors, which writes eigvals only when every entry
  // is negative, fills lambda.
  Matrix lambda(static_cast<std::size_t>(nn), -1.0);
  MatrixEigenVectors(s.data(), q.data(), n, lambda.data());
  const auto D = mat(d.data(), nn, nn);
  // Clipping negative eigenvalues to 0 makes q D q^T positive semidefinite; example: eigenvalues
  // (-2, 3) become (0, 3).
  for (Int i = 1; i <= nn; ++i) D(i, i) = lambda[i - 1] < 0.0 ? 0.0 : lambda[i - 1];
  MatrixProduct(q.data(), d.data(), qd.data(), n, n, n);
  MatrixTranspose(q.data(), qt.data(), n, n);
  MatrixProduct(qd.data(), qt.data(), r.data(), n, n, n);
  MatrixSymmetrize(r.data(), ppd, n);
}

void GetNearestSPD(Real* pd, const Real* a, const Int* n) {
  const Int nn = *n;
  if (nn <= 0) return;
  Matrix b = square(nn), u = square(nn), s = square(nn), v = square(nn), vt = square(nn),
         sv = square(nn), h = square(nn);
  MatrixSymmetrize(a, b.data(), n);
  SingularValueDecomposition(b.data(), u.data(), s.data(), v.data(), n, n);
  // h = V S V^T, the symmetric polar factor of b.
  MatrixProduct(s.data(), v.data(), sv.data(), n, n, n);
  MatrixTranspose(v.data(), vt.data(), n, n);
  MatrixProduct(vt.data(), sv.data(), h.data(), n, n, n);
  Matrix a2 = square(nn);
  // (b + h) / 2 is positive semidefinite only up to rounding and may sit on the boundary, hence
  // the Cholesky test below.
  for (std::size_t e = 0; e < a2.size(); ++e) a2[e] = (b[e] + h[e]) / 2.0;
  MatrixSymmetrize(a2.data(), pd, n);

  Matrix result(pd, pd + a2.size());
  for (Int k = 1; !passes_cholesky(result.data(), n); ++k) {
    if (k > kMaxDefiniteShifts) {
      record_shift_limit();
      break;
    }
    const Real mineigen = smallest_eigenvalue(result, n);
    // Each failing pass adds kEpsilon - k^2 lambda_min to the diagonal; example: lambda_min =
    // -1e-12 at k = 2 adds kEpsilon + 4e-12.
    add_to_diagonal(result, nn, kEpsilon - static_cast<Real>(k) * k * mineigen);
  }
  std::copy(result.begin(), result.end(), pd);
}

void GetNearestCorrelationMatrix(Real* corr, const Real* a, const Int* n, const Real* weights,
                                 const Real* tol, const Int* maxiter, const Int* cflag) {
  const Int nn = *n;
  if (nn <= 0) return;
  const std::size_t size = static_cast<std::size_t>(nn) * nn;
  std::fill(corr, corr + size, 0.0);
  // Not finite: the projections, the repair and the defaults' tests (a NaN
  // tolerance taken for the default, an infinite one ending at once) would
  // give a plausible matrix.
  if (!finite_inputs({{a, static_cast<Long>(size), "a"}, {weights, weights ? nn : 0, "weights"}, {tol, 1, "tol"}},
                     "GetNearestCorrelationMatrix"))
    return;

  Matrix ds = square(nn), x(a, a + size), y(a, a + size);
  // A null or negative cflag means no conversion; a null maxiter gives 100 and one below 1 becomes
  // 1; a null or non-positive tol gives n * kEpsilon, and a positive one is kept at least
  // kEpsilon.
  const Int conversion = cflag ? std::max<Int>(*cflag, 0) : 0;
  const Int maxiteration = maxiter ? std::max<Int>(*maxiter, 1) : 100;
  const Real xtol = (tol && *tol > 0.0) ? std::max(*tol, kEpsilon) : nn * kEpsilon;
  Matrix w(static_cast<std::size_t>(nn), 1.0);
  if (weights && std::any_of(weights, weights + nn, [](Real e) { return e != -1.0; }))
    w.assign(weights, weights + nn);
  Matrix whalf = square(nn);
  DyadenProduct(w.data(), w.data(), whalf.data(), n, n);
  // whalf(i, j) = sqrt(w_i w_j) scales the residual before the projection and is divided out after
  // it.
  for (Real& e : whalf) e = std::sqrt(e);

  if (xtol < kHuge) {
    Matrix xold = square(nn), yold = square(nn), r = square(nn), r_wtd = square(nn), projected = square(nn);
    for (Int count = 1;; ++count) {
      if (count > maxiteration) return;  // no convergence: corr stays zero
      xold = x;
      // Each pass projects y - ds, weighted, onto the semidefinite matrices as x, keeps ds = x -
      // (y - ds) as the correction for the next pass, and sets y to x with a unit diagonal.
      r = y;
      MatrixSub(r.data(), ds.data(), n, n);
      HadamardProduct(whalf.data(), r.data(), r_wtd.data(), n, n);
      GetProjectedSPD(projected.data(), r_wtd.data(), n);
      HadamardDivision(projected.data(), whalf.data(), x.data(), n, n);
      ds = x;
      MatrixSub(ds.data(), r.data(), n, n);
      yold = y;
      y = x;
      for (Int i = 0; i < nn; ++i) y[static_cast<std::size_t>(i) * nn + i] = 1.0;
      const Real rel_diffx = distance(x.data(), xold.data(), n) / MatrixNorm(x.data(), n, n);
      const Real rel_diffy = distance(y.data(), yold.data(), n) / MatrixNorm(y.data(), n, n);
      const Real rel_diffxy = distance(y.data(), x.data(), n) / MatrixNorm(y.data(), n, n);
      // Stops only when x and y have each settled and agree, all three relative changes within
      // xtol.
      if (rel_diffx <= xtol && rel_diffy <= xtol && rel_diffxy <= xtol) break;
    }
  }

  // Post-processing of the last projected iterate.
  add_to_diagonal(x, nn, -(largest(x) - 1.0) * nn);
  GetNearestSPD(y.data(), x.data(), n);
  add_to_diagonal(y, nn, 1.0 - largest(y));

  if (conversion == 1 || conversion == 2) {
    // Rank correlations (Spearman, Kendall) to linear correlations.
    const Real factor = conversion == 1 ? kPi / 6.0 : kPi / 2.0;
    // Example: a Kendall value of 1 gives sin(pi / 2) = 1, and a Spearman value of 1 gives 2
    // sin(pi / 6) = 1.
    for (Real& e : y) e = conversion == 1 ? 2.0 * std::sin(factor * e) : std::sin(factor * e);
    const Int linear = 0;
    // The recursive call has conversion 0 and the already resolved tolerance and limit, so it goes
    // only one level deep.
    GetNearestCorrelationMatrix(corr, y.data(), n, w.data(), &xtol, &maxiteration, &linear);
    return;
  }

  Matrix identity = square(nn);
  add_to_diagonal(identity, nn, 1.0);
  for (Int k = 1;; ++k) {
    if (passes_cholesky(y.data(), n)) break;
    if (k > kMaxDefiniteShifts) {
      record_shift_limit();
      break;
    }
    x = y;
    // alpha shrinks with each failing pass; example: lambda_min = -0.01 at k = 1 gives alpha =
    // 0.99 - kEpsilon.
    const Real alpha = 1.0 - (static_cast<Real>(k) * k * std::fabs(smallest_eigenvalue(y, n)) + kEpsilon);
    MatrixShrinkage(x.data(), identity.data(), y.data(), &alpha, n, n);
  }
  std::copy(y.begin(), y.end(), corr);
}

Real GetNearestPDNorm(const Real* x, const Int* n) {
  const Int nn = *n;
  if (nn <= 0) return 0.0;
  // An infinite diagonal entry passes the Cholesky test.
  if (!finite_inputs({{x, static_cast<Long>(nn) * nn, "x"}}, "GetNearestPDNorm")) return 0.0;
  if (passes_cholesky(x, n)) return 0.0;
  Matrix pd = square(nn);
  GetNearestSPD(pd.data(), x, n);
  return distance(x, pd.data(), n);
}

Logical IsPositiveDefinite(const Real* x, const Int* n, const Real* tolerance) {
  const Int nn = *n;
  // The answer is a truth value, which cannot show a NaN.
  if (!finite_inputs({{x, static_cast<Long>(std::max<Int>(nn, 0)) * std::max<Int>(nn, 0), "x"}, {tolerance, 1, "tolerance"}},
                     "IsPositiveDefinite"))
    return 0;
  const Real tol = opt(tolerance, 1e-8);
  Matrix eig(static_cast<std::size_t>(std::max<Int>(nn, 0)));
  MatrixEigenvalues(x, eig.data(), n);
  Real det = 0.0;
  // Both tests must hold; once past the input check with n <= 0, eig is empty and the determinant
  // is 1, so both pass.
  LUFactDeterminant(&det, x, n);
  const bool eigen_positive = std::all_of(eig.begin(), eig.end(), [tol](Real e) { return e > tol; });
  return (eigen_positive && det > 0.0) ? 1 : 0;
}

}  // namespace qw
