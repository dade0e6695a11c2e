// What Python cannot reach: LAPACK's error handler, absent optional arguments
// (null pointers from library callers) and zero extents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "core/text.hpp"
#include "numerics/arithmetic.hpp"
#include "numerics/lapack.hpp"
#include "numerics/linalg.hpp"
#include "numerics/nearness.hpp"
#include "record_support.hpp"

using qw::Int;
using qw::Real;

namespace {

using record_support::clear_errors;
using record_support::message;

}  // namespace

// A negative row count is argument 1, so info comes back -1 and the error record holds that index
// and the routine name.
TEST(Lapack, IllegalArgumentIsRecordedAndTheCallReturns) {
  clear_errors();
  const Int m = -1, n = 2, lda = 2;
  Real a[4] = {};
  Int ipiv[2] = {}, info = 0;
  dgetrf_(&m, &n, a, &lda, ipiv, &info);
  EXPECT_EQ(info, -1);
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  EXPECT_EQ(message(), "Illegal argument in LAPACK routine %S");
  EXPECT_EQ(qw::errorhandling::errintv(1), 1);
  std::string name;
  // The routine name is stored one character per slot, in slots 1 to 6 of the record's first
  // character column.
  for (Int k = 1; k <= 6; ++k) name += static_cast<char>(qw::errorhandling::errasciim(k, 1));
  EXPECT_EQ(name, "DGETRF");
  // The error record is global, so clearing it here keeps this kError from reaching later tests.
  clear_errors();
}

TEST(Lapack, WorkspaceSizeTruncatesAndKeepsTheMinimum) {
  // LAPACK's optimal size comes back as a real: 130.9 is truncated to 130, 2.0 is raised to the
  // minimum 5, and NaN with minimum 0 still yields 1.
  EXPECT_EQ(qw::lapack::workspace_size(130.9, 5), 130);
  EXPECT_EQ(qw::lapack::workspace_size(2.0, 5), 5);
  EXPECT_EQ(qw::lapack::workspace_size(std::nan(""), 0), 1);
}

TEST(Linalg, AbsentOptionalArgumentsTakeTheirDefaults) {
  clear_errors();
  const Int n = 2;
  const Real a[4] = {2.0, 1.0, 1.0, 2.0};  // eigenvalues 1 and 3

  Real z[4];
  qw::MatrixEigenVectors(a, z, &n, nullptr);  // eigvals absent: not written
  EXPECT_NEAR(std::fabs(z[0]), std::sqrt(0.5), 1e-15);

  Real pd = 0.0;
  // A null last argument still gives the plain determinant, 2*2 - 1*1 = 3.
  qw::Determinant(&pd, a, &n, nullptr);
  EXPECT_EQ(pd, 3.0);

  Real val = 0.0, vec[2];
  qw::PowerIteration(&val, vec, a, &n, nullptr, nullptr, nullptr);  // ones, 2000, 1e-10
  EXPECT_NEAR(val, 3.0, 1e-12);
  EXPECT_EQ(qw::errorhandling::errstat, 0);

  // What the Python face passes when the caller leaves them out.
  Real corr[4], corr_given[4];
  // Negative weights and tolerance with flag 0 are the unset values a null pointer stands for, so
  // both calls must agree entry by entry.
  const Real weights[2] = {-1.0, -1.0}, tol = -1.0;
  const Int maxiter = 100, cflag = 0;
  qw::GetNearestCorrelationMatrix(corr, a, &n, nullptr, nullptr, nullptr, nullptr);
  qw::GetNearestCorrelationMatrix(corr_given, a, &n, weights, &tol, &maxiter, &cflag);
  for (int e = 0; e < 4; ++e) EXPECT_EQ(corr[e], corr_given[e]);
  // A correlation matrix has a unit diagonal.
  EXPECT_NEAR(corr[0], 1.0, 1e-12);
  EXPECT_EQ(qw::IsPositiveDefinite(a, &n, nullptr), 1);

  const Real x = 0.5, seq[3] = {1.0, 2.0, 3.0};
  const Int three = 3;
  // With no second argument the transformation is the inverse hyperbolic tangent of x.
  EXPECT_EQ(qw::fishertransformation(&x, nullptr), qw::datanh(&x));
  const Real digits = 1.123456789123;
  // A null precision truncates to eight decimals: 1.123456789123 becomes 1.12345678.
  EXPECT_EQ(qw::droundsf(&digits, nullptr), std::trunc(digits * 1e8) / 1e8);
  Real csum[3], cprod[3];
  qw::CumulativeSum(csum, seq, &three, nullptr);
  qw::CumulativeProduct(cprod, seq, &three, nullptr);
  // The running sum ends at 1 + 2 + 3 = 6.
  EXPECT_EQ(csum[2], 6.0);
  EXPECT_EQ(cprod[2], 0.0);
}

// Each call gets a zero extent and must return without a LAPACK error, leaving errstat at 0.
TEST(Linalg, ZeroExtentsNeverReachLapack) {
  clear_errors();
  const Int zero = 0, two = 2;
  Real dummy[4] = {1.0, 1.0, 1.0, 1.0};
  Real d[4] = {-5.0, -5.0, -5.0, -5.0};
  const Real one = 1.0, beta = 2.0;
  // k = 0 with a transposed factor: the leading dimension k would be illegal.
  qw::GeneralMatrixProduct(d, &one, dummy, dummy, &beta, dummy, &two, &two, &zero, "T", "N", 1, 1);
  // With k = 0 the product term is empty, so d[0] is beta times the third matrix's entry, 2*1 = 2.
  EXPECT_EQ(d[0], 2.0);
  qw::GeneralMatrixProduct(d, &one, dummy, dummy, &beta, dummy, &zero, &two, &two, "N", "N", 1, 1);

  Real lud = 0.0;
  qw::LUFactDeterminant(&lud, dummy, &zero);
  // An empty matrix has determinant 1, the empty product.
  EXPECT_EQ(lud, 1.0);
  qw::MatrixInverse(dummy, d, &zero);
  qw::MatrixEigenVectors(dummy, d, &zero, nullptr);
  qw::MatrixEigenvalues(dummy, d, &zero);
  qw::CholeskyFactorization(dummy, d, &zero);
  qw::SingularValueDecomposition(dummy, d, d, d, &zero, &two);
  qw::GetNearestSPD(d, dummy, &zero);  // would shift for ever on an empty matrix
  EXPECT_EQ(qw::GetNearestPDNorm(dummy, &zero), 0.0);
  Real val = 7.0;
  qw::PowerIteration(&val, d, dummy, &zero, nullptr, nullptr, nullptr);
  // Power iteration on an empty matrix writes 0 over the 7 that was there.
  EXPECT_EQ(val, 0.0);
  EXPECT_EQ(qw::errorhandling::errstat, 0);

  Real c = -1.0;
  qw::DotProduct(dummy, dummy, &c, &zero);
  EXPECT_EQ(c, 0.0);
  // Error measures over no entries come out NaN, while the empty dot product above is 0.
  EXPECT_TRUE(std::isnan(qw::RootMeanSquareError(dummy, dummy, &zero)));
  EXPECT_TRUE(std::isnan(qw::MeanAbsoluteError(dummy, dummy, &zero)));
  EXPECT_TRUE(std::isnan(qw::VectorModalAssuranceCriterion(dummy, dummy, &zero)));
  EXPECT_EQ(qw::Monoticity(dummy, &zero), -2);
}
