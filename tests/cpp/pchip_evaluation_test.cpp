// The piecewise evaluators of the cubic Hermite package (values, values with
// derivatives, and the short form) at points in any order, in both
// precisions: each point on the cubic of the interval that holds it, the
// points beyond the ends counted, and tables passed as checked that are not
// in order walked as they always were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "pchip/pchip.hpp"
#include "pchip_fixture.hpp"

namespace {

using qw::Int;
using qw::Logical;
using qw::Real;
using qw::Single;

class PchipEvaluation : public pchip_test::PackageTest {};

enum class Form { kValues, kWithDerivatives, kShort };

// One call of the evaluator of precision T in the given form; `de` is left
// alone by the values-only form.
template <class T>
Int evaluate(Form form, const std::vector<T>& x, const std::vector<T>& f, const std::vector<T>& d, Int incfd,
             Logical* skip, const std::vector<T>& xe, std::vector<T>& fe, std::vector<T>& de) {
  const Int n = static_cast<Int>(x.size()), ne = static_cast<Int>(xe.size());
  Int ierr = 99;
  if constexpr (std::is_same_v<T, Real>) {
    if (form == Form::kValues) qw::dpchfe(&n, x.data(), f.data(), d.data(), &incfd, skip, &ne, xe.data(), fe.data(), &ierr);
    if (form == Form::kWithDerivatives)
      qw::dpchfd(&n, x.data(), f.data(), d.data(), &incfd, skip, &ne, xe.data(), fe.data(), de.data(), &ierr);
    if (form == Form::kShort) qw::dpchev(&n, x.data(), f.data(), d.data(), &ne, xe.data(), fe.data(), de.data(), &ierr);
  } else {
    if (form == Form::kValues) qw::pchfe(&n, x.data(), f.data(), d.data(), &incfd, skip, &ne, xe.data(), fe.data(), &ierr);
    if (form == Form::kWithDerivatives)
      qw::pchfd(&n, x.data(), f.data(), d.data(), &incfd, skip, &ne, xe.data(), fe.data(), de.data(), &ierr);
    if (form == Form::kShort) qw::pchev(&n, x.data(), f.data(), d.data(), &ne, xe.data(), fe.data(), de.data(), &ierr);
  }
  return ierr;
}

// The Hermite cubic on [x1, x2] in its basis-function form, evaluated in
// double, with a bound on the rounding of the routine's nested form.
struct Cubic {
  Real value, slope, value_tol, slope_tol;
};

template <class T>
Cubic hermite(Real x1, Real x2, Real f1, Real f2, Real d1, Real d2, Real at) {
  const Real h = x2 - x1, s = (at - x1) / h, r = 1 - s;
  const Real value = (1 + 2 * s) * r * r * f1 + s * r * r * h * d1 + s * s * (3 - 2 * s) * f2 + s * s * (s - 1) * h * d2;
  const Real slope = 6 * s * (s - 1) * (f1 - f2) / h + (3 * s * s - 4 * s + 1) * d1 + (3 * s * s - 2 * s) * d2;
  const Real eps = std::numeric_limits<T>::epsilon();
  const Real size = std::abs(f1) + std::abs(f2) + std::abs(h * d1) + std::abs(h * d2);
  const Real grow = std::pow(1 + std::abs(s), 3);
  return {value, slope, 64 * eps * size * grow, 64 * eps * size * grow / std::abs(h)};
}

// A table with stride incfd (other rows hold junk the routines must not
// read), rising and falling, and points inside, outside, on every breakpoint,
// repeated, and NaN.
template <class T>
struct Case {
  std::vector<T> x, f, d, xe;
  Int incfd;
};

template <class T>
Case<T> random_case(Int n, Int incfd, const std::string& order, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<Real> u(0, 1);
  Case<T> c{{}, {}, {}, {}, incfd};
  Real at = -1.5;
  for (Int i = 0; i < n; ++i) c.x.push_back(static_cast<T>(at += 0.05 + u(rng)));
  for (Int i = 0; i < n * incfd; ++i) {
    c.f.push_back(static_cast<T>(i % incfd == 0 ? 4 * u(rng) - 2 : 1e30));
    c.d.push_back(static_cast<T>(i % incfd == 0 ? 6 * u(rng) - 3 : -1e30));
  }
  const Real lo = c.x.front(), hi = c.x.back();
  for (Int k = 0; k < 4 * n; ++k) c.xe.push_back(static_cast<T>(lo - 0.3 + (hi - lo + 0.6) * u(rng)));
  c.xe.insert(c.xe.end(), c.x.begin(), c.x.end());
  c.xe.insert(c.xe.end(), c.xe.begin(), c.xe.begin() + n);  // repeats
  const T nan = std::numeric_limits<T>::quiet_NaN();
  if (order == "ascending") {
    std::sort(c.xe.begin(), c.xe.end());
    c.xe.push_back(nan);
  }
  if (order == "descending") {
    std::sort(c.xe.begin(), c.xe.end(), [](T a, T b) { return a > b; });
    c.xe.insert(c.xe.begin(), nan);
  }
  if (order == "shuffled") {
    c.xe.push_back(nan);
    std::shuffle(c.xe.begin(), c.xe.end(), rng);
  }
  return c;
}

// Each point on the cubic of its interval: the first inner breakpoint above
// it closes the interval, else the last one closes it (NaN too).
template <class T>
void expect_on_its_cubic(const Case<T>& c, Form form, const std::vector<T>& fe, const std::vector<T>& de) {
  const auto n = c.x.size();
  for (std::size_t k = 0; k < c.xe.size(); ++k) {
    const T at = c.xe[k];
    if (std::isnan(at)) {
      EXPECT_TRUE(std::isnan(fe[k]));
      continue;
    }
    const auto right = static_cast<std::size_t>(std::upper_bound(c.x.begin() + 1, c.x.end() - 1, at) - c.x.begin());
    const std::size_t left = right - 1, stride = static_cast<std::size_t>(c.incfd);
    const Cubic ref = hermite<T>(c.x[left], c.x[right], c.f[left * stride], c.f[right * stride], c.d[left * stride],
                                 c.d[right * stride], at);
    EXPECT_NEAR(fe[k], ref.value, ref.value_tol) << "at " << at;
    if (form != Form::kValues) {
      EXPECT_NEAR(de[k], ref.slope, ref.slope_tol) << "at " << at;
    }
    if (at == c.x[left] && left + 1 < n) {  // a breakpoint takes the interval that begins there
      EXPECT_EQ(fe[k], c.f[left * stride]) << "at breakpoint " << left + 1;
      if (form != Form::kValues) {
        EXPECT_EQ(de[k], c.d[left * stride]) << "at breakpoint " << left + 1;
      }
    }
  }
}

template <class T>
Int outside(const Case<T>& c) {
  return static_cast<Int>(
      std::count_if(c.xe.begin(), c.xe.end(), [&](T v) { return v < c.x.front() || v > c.x.back(); }));
}

template <class T>
void check_every_form(Int n, Int incfd, const std::string& order) {
  const Case<T> c = random_case<T>(n, incfd, order, static_cast<unsigned>(n * 31 + incfd));
  for (Form form : {Form::kValues, Form::kWithDerivatives, Form::kShort}) {
    if (form == Form::kShort && incfd != 1) continue;
    SCOPED_TRACE(::testing::Message() << "n " << n << ", incfd " << incfd << ", " << order << ", form "
                                      << static_cast<int>(form));
    std::vector<T> fe(c.xe.size(), T(-99)), de(c.xe.size(), T(-99));
    Logical skip = 0;
    const Int ierr = evaluate<T>(form, c.x, c.f, c.d, c.incfd, &skip, c.xe, fe, de);
    EXPECT_EQ(skip, form != Form::kShort);  // the short form checks nothing and keeps its own flag
    // Whatever their order, the count is the points beyond the ends.
    EXPECT_EQ(ierr, outside(c));
    expect_on_its_cubic(c, form, fe, de);
  }
}

TEST_F(PchipEvaluation, EveryPointOnTheCubicOfItsIntervalInEveryOrder) {
  for (const std::string order : {"ascending", "descending", "shuffled"}) {
    for (Int n : {2, 3, 4, 50, 1001}) {
      for (Int incfd : {1, 3}) {
        check_every_form<Real>(n, incfd, order);
        check_every_form<Single>(n, incfd, order);
      }
    }
  }
}

// The count of points beyond the ends, worked by hand on the table 0, 1, 2, 3
// (and 0, 1): each point outside the table once, in any order (an interval
// walk that returned to the last interval once counted the points beyond it
// again).
struct CountCase {
  std::vector<Real> x, xe;
  Int count;
};

TEST_F(PchipEvaluation, EachPointBeyondTheEndsIsCountedOnce) {
  const std::vector<Real> table = {0, 1, 2, 3};
  const std::vector<CountCase> cases = {
      {table, {0.5, 5, 6}, 2},
      {table, {5, 6, 0.5}, 2},
      {table, {-1, -2, 0.5, -3}, 3},
      {table, {0, 3, 1, 2}, 0},             // the ends themselves are inside
      {table, {5, 0.5, 6}, 2},              // 5 and 6, with a return to the table between
      {table, {3, 0, 3.5, 3}, 1},           // 3.5 only
      {table, {-1, 5, -2, 6, 2.5}, 4},      // -1, -2, 5 and 6
      {{0, 1}, {-1, 5, 0.5, 7, -2}, 4},     // one interval: each point once
  };
  for (const auto& c : cases) {
    const std::vector<Real> f(c.x.size(), 1.0), d(c.x.size(), 0.5);
    std::vector<float> xs(c.x.begin(), c.x.end()), fs(f.begin(), f.end()), ds(d.begin(), d.end()),
        xes(c.xe.begin(), c.xe.end());
    for (Form form : {Form::kValues, Form::kWithDerivatives, Form::kShort}) {
      std::vector<Real> fe(c.xe.size()), de(c.xe.size());
      std::vector<Single> fes(c.xe.size()), des(c.xe.size());
      Logical skip = 0, skips = 0;
      EXPECT_EQ(evaluate<Real>(form, c.x, f, d, 1, &skip, c.xe, fe, de), c.count) << ::testing::PrintToString(c.xe);
      EXPECT_EQ(evaluate<Single>(form, xs, fs, ds, 1, &skips, xes, fes, des), c.count)
          << ::testing::PrintToString(c.xe);
    }
  }
}

// Breakpoints passed as already checked but not strictly increasing are no
// ordered table: the interval walk takes them as they come and reports what
// it meets.
TEST_F(PchipEvaluation, UncheckedTablesOutOfOrderAreWalkedAsBefore) {
  // Falling breakpoints: the point is taken by the first interval, from the
  // left of which it lies.
  const std::vector<Real> falling = {3, 2, 1, 0}, f = {1, -1, 2, 0.5}, d = {0.5, 1, -2, 0};
  for (Form form : {Form::kValues, Form::kWithDerivatives, Form::kShort}) {
    std::vector<Real> fe(1, -99), de(1, -99);
    Logical skip = 1;
    EXPECT_EQ(evaluate<Real>(form, falling, f, d, 1, &skip, {1.5}, fe, de), 1);
    const Cubic ref = hermite<Real>(3, 2, 1, -1, 0.5, 1, 1.5);
    EXPECT_NEAR(fe[0], ref.value, ref.value_tol);
  }

  // Repeated last breakpoint: the point beyond reaches an interval of length
  // zero; the point before it has been evaluated. By default the report of
  // the single-cubic evaluator ends the run; when it returns (silently), the
  // piecewise evaluator ends it with its own fatal report.
  const std::vector<Real> repeated = {0, 1, 2, 2};
  const std::vector<Real> xe = {0.5, 2.5};
  for (Int flag : {2, 0}) {
    set_flag(flag);
    std::vector<Real> fe(2, -99), de(2, -99);
    Logical skip = 1;
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(evaluate<Real>(Form::kValues, repeated, f, d, 1, &skip, xe, fe, de), qw::Abort);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const bool by_cubic = printed.find("MESSAGE FROM ROUTINE DCHFEV IN LIBRARY SLATEC.") != std::string::npos;
    EXPECT_EQ(by_cubic, flag == 2) << printed;
    EXPECT_EQ(printed.find("INTERVAL ENDPOINTS EQUAL") != std::string::npos, flag == 2) << printed;
    EXPECT_EQ(printed.find("ERROR RETURN FROM DCHFEV -- FATAL") != std::string::npos, flag == 0) << printed;
    EXPECT_NEAR(fe[0], hermite<Real>(0, 1, 1, -1, 0.5, 1, 0.5).value, 1e-15);
    EXPECT_EQ(fe[1], -99.0);
    qw::xermsg_reset_state();
  }
  // The twin names its own routines.
  set_flag(0);
  const std::vector<Single> xs(repeated.begin(), repeated.end()), fs(f.begin(), f.end()), ds(d.begin(), d.end());
  std::vector<Single> fe(2, -99), de(2, -99);
  Logical skip = 1;
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(evaluate<Single>(Form::kWithDerivatives, xs, fs, ds, 1, &skip, {0.5f, 2.5f}, fe, de), qw::Abort);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("ERROR RETURN FROM CHFDV -- FATAL"), std::string::npos) << printed;
  EXPECT_EQ(fe[1], -99.0f);
}

}  // namespace
