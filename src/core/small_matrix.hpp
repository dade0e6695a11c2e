// Fixed-size vectors and matrices of reals for the material code: a 6-vector
// of stresses, a 6x6 stiffness, a 3x3 rotation. Values, not views: they live
// on the stack, copy like `std::array` (which they wrap) and are indexed from
// 1, column-major, like every array of the library, so a law reads as it is
// written on paper:
//
//   Mat<6> C = ...;  Vec<6> eps = ...;
//   Vec<6> sig = C * eps;
//   Real w = 0.5 * dot(sig, eps);
//
// `from(p)` copies N (or N*M, column-major) values in from a routine's
// argument, `to(p)` copies them out, so the boundary with the raw arguments is
// one line each way. Every operation sums in the natural order (k = 1, 2, ...)
// so that a loop written by hand and its `Vec`/`Mat` form agree to the bit.
#pragma once

#include <array>
#include <cstddef>

#include "core/index_check.hpp"
#include "core/native.hpp"

namespace qw {

template <int N>
struct Vec {
  static_assert(N >= 1);
  std::array<Real, N> v{};

  constexpr Real& operator()(int i) {
    QW_CHECK_INDEX(1, i, N);
    return v[static_cast<std::size_t>(i - 1)];
  }
  constexpr Real operator()(int i) const {
    QW_CHECK_INDEX(1, i, N);
    return v[static_cast<std::size_t>(i - 1)];
  }
  static constexpr int size() { return N; }
  constexpr Real* data() { return v.data(); }
  constexpr const Real* data() const { return v.data(); }

  static constexpr Vec zero() { return Vec{}; }
  // Every value x.
  static constexpr Vec filled(Real x) {
    Vec r;
    for (int i = 1; i <= N; ++i) r(i) = x;
    return r;
  }
  static constexpr Vec from(const Real* p) {
    Vec r;
    for (int i = 0; i < N; ++i) r.v[static_cast<std::size_t>(i)] = p[i];
    return r;
  }
  constexpr void to(Real* p) const {
    for (int i = 0; i < N; ++i) p[i] = v[static_cast<std::size_t>(i)];
  }
  // The first n (0 to N) values only, for an argument of n components (a
  // point's ntens stresses); the rest stays zero, so a product over all N
  // terms adds only zeros to what the n terms give.
  static constexpr Vec from(const Real* p, int n) {
    Vec r;
    for (int i = 0; i < n; ++i) r.v[static_cast<std::size_t>(i)] = p[i];
    return r;
  }
  constexpr void to(Real* p, int n) const {
    for (int i = 0; i < n; ++i) p[i] = v[static_cast<std::size_t>(i)];
  }

  constexpr Vec& operator+=(const Vec& b) {
    for (int i = 1; i <= N; ++i) (*this)(i) += b(i);
    return *this;
  }
  constexpr Vec& operator-=(const Vec& b) {
    for (int i = 1; i <= N; ++i) (*this)(i) -= b(i);
    return *this;
  }
  constexpr Vec& operator*=(Real s) {
    for (int i = 1; i <= N; ++i) (*this)(i) *= s;
    return *this;
  }
  friend constexpr bool operator==(const Vec&, const Vec&) = default;
};

template <int N, int M = N>
struct Mat {
  static_assert(N >= 1 && M >= 1);
  std::array<Real, static_cast<std::size_t>(N) * M> a{};

  constexpr Real& operator()(int i, int j) {
    QW_CHECK_INDEX(1, i, N);
    QW_CHECK_INDEX(2, j, M);
    return a[static_cast<std::size_t>((j - 1) * N + (i - 1))];
  }
  constexpr Real operator()(int i, int j) const {
    QW_CHECK_INDEX(1, i, N);
    QW_CHECK_INDEX(2, j, M);
    return a[static_cast<std::size_t>((j - 1) * N + (i - 1))];
  }
  static constexpr int rows() { return N; }
  static constexpr int cols() { return M; }
  constexpr Real* data() { return a.data(); }
  constexpr const Real* data() const { return a.data(); }

  static constexpr Mat zero() { return Mat{}; }
  static constexpr Mat identity() {
    static_assert(N == M, "identity of a square matrix");
    Mat r;
    for (int i = 1; i <= N; ++i) r(i, i) = 1.0;
    return r;
  }
  // Column-major copy in and out of a routine's N x M argument.
  static constexpr Mat from(const Real* p) {
    Mat r;
    for (std::size_t k = 0; k < r.a.size(); ++k) r.a[k] = p[k];
    return r;
  }
  constexpr void to(Real* p) const {
    for (std::size_t k = 0; k < a.size(); ++k) p[k] = a[k];
  }
  // An n x m column-major argument (n <= N, m <= M) in and out of the leading
  // block; the rest stays zero.
  static constexpr Mat from(const Real* p, int n, int m) {
    Mat r;
    for (int j = 1; j <= m; ++j)
      for (int i = 1; i <= n; ++i) r(i, j) = p[(j - 1) * n + (i - 1)];
    return r;
  }
  constexpr void to(Real* p, int n, int m) const {
    for (int j = 1; j <= m; ++j)
      for (int i = 1; i <= n; ++i) p[(j - 1) * n + (i - 1)] = (*this)(i, j);
  }

  constexpr Vec<N> col(int j) const {
    Vec<N> r;
    for (int i = 1; i <= N; ++i) r(i) = (*this)(i, j);
    return r;
  }
  constexpr Vec<M> row(int i) const {
    Vec<M> r;
    for (int j = 1; j <= M; ++j) r(j) = (*this)(i, j);
    return r;
  }

  constexpr Mat& operator+=(const Mat& b) {
    for (std::size_t k = 0; k < a.size(); ++k) a[k] += b.a[k];
    return *this;
  }
  constexpr Mat& operator-=(const Mat& b) {
    for (std::size_t k = 0; k < a.size(); ++k) a[k] -= b.a[k];
    return *this;
  }
  constexpr Mat& operator*=(Real s) {
    for (auto& x : a) x *= s;
    return *this;
  }
  friend constexpr bool operator==(const Mat&, const Mat&) = default;
};

template <int N>
constexpr Vec<N> operator+(Vec<N> a, const Vec<N>& b) { return a += b; }
template <int N>
constexpr Vec<N> operator-(Vec<N> a, const Vec<N>& b) { return a -= b; }
template <int N>
constexpr Vec<N> operator-(Vec<N> a) { return a *= -1.0; }
template <int N>
constexpr Vec<N> operator*(Real s, Vec<N> a) { return a *= s; }
template <int N>
constexpr Vec<N> operator*(Vec<N> a, Real s) { return a *= s; }

template <int N, int M>
constexpr Mat<N, M> operator+(Mat<N, M> a, const Mat<N, M>& b) { return a += b; }
template <int N, int M>
constexpr Mat<N, M> operator-(Mat<N, M> a, const Mat<N, M>& b) { return a -= b; }
template <int N, int M>
constexpr Mat<N, M> operator-(Mat<N, M> a) { return a *= -1.0; }
template <int N, int M>
constexpr Mat<N, M> operator*(Real s, Mat<N, M> a) { return a *= s; }
template <int N, int M>
constexpr Mat<N, M> operator*(Mat<N, M> a, Real s) { return a *= s; }

// Sum of a(k) b(k), k = 1..N in order.
template <int N>
constexpr Real dot(const Vec<N>& a, const Vec<N>& b) {
  Real s = 0.0;
  for (int k = 1; k <= N; ++k) s += a(k) * b(k);
  return s;
}

// y(i) = sum over k = 1..M of A(i, k) x(k), in order of k.
template <int N, int M>
constexpr Vec<N> operator*(const Mat<N, M>& A, const Vec<M>& x) {
  Vec<N> y;
  for (int i = 1; i <= N; ++i) {
    Real s = 0.0;
    for (int k = 1; k <= M; ++k) s += A(i, k) * x(k);
    y(i) = s;
  }
  return y;
}

// C(i, j) = sum over k = 1..K of A(i, k) B(k, j), in order of k.
template <int N, int K, int M>
constexpr Mat<N, M> operator*(const Mat<N, K>& A, const Mat<K, M>& B) {
  Mat<N, M> C;
  for (int j = 1; j <= M; ++j)
    for (int i = 1; i <= N; ++i) {
      Real s = 0.0;
      for (int k = 1; k <= K; ++k) s += A(i, k) * B(k, j);
      C(i, j) = s;
    }
  return C;
}

template <int N, int M>
constexpr Mat<M, N> transpose(const Mat<N, M>& A) {
  Mat<M, N> T;
  for (int j = 1; j <= M; ++j)
    for (int i = 1; i <= N; ++i) T(j, i) = A(i, j);
  return T;
}

// The dyad a b^T.
template <int N, int M>
constexpr Mat<N, M> outer(const Vec<N>& a, const Vec<M>& b) {
  Mat<N, M> D;
  for (int j = 1; j <= M; ++j)
    for (int i = 1; i <= N; ++i) D(i, j) = a(i) * b(j);
  return D;
}

}  // namespace qw
