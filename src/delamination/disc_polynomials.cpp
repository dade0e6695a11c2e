#include "delamination/disc_polynomials.hpp"

namespace qw::disc {

namespace {

constexpr int kMoments = 2 * kDegree;

// moment[i][j] = integral over the unit disc of xi^i eta^j: zero for an odd
// power, pi (2m-1)!! (2n-1)!! / (2^(m+n) (m+n+1)!) for i = 2m, j = 2n
// (= Gamma(m + 1/2) Gamma(n + 1/2) / Gamma(m + n + 2)).
struct MomentTable {
  std::array<std::array<Real, kMoments + 1>, kMoments + 1> moment{};

  MomentTable() {
    std::array<Real, kMoments + 1> dfact{};      // (2m-1)!!/2^m for m = 0, 1, ...
    std::array<Real, kMoments + 2> fact{};       // k!
    dfact[0] = 1.0;
    for (int m = 1; m <= kMoments / 2; ++m) dfact[m] = dfact[m - 1] * (2.0 * m - 1.0) / 2.0;
    fact[0] = 1.0;
    for (int k = 1; k <= kMoments + 1; ++k) fact[k] = fact[k - 1] * k;
    for (int m = 0; 2 * m <= kMoments; ++m)
      for (int n = 0; 2 * n <= kMoments; ++n)
        moment[2 * m][2 * n] = kPi * dfact[m] * dfact[n] / fact[m + n + 1];
  }
};

const MomentTable& moments() {
  static const MomentTable table;
  return table;
}

}  // namespace

Poly d_xi(const Poly& p) {
  Poly r;
  for (int i = 1; i <= kDegree; ++i)
    for (int j = 0; i + j <= kDegree; ++j) r.c[i - 1][j] = i * p.c[i][j];
  return r;
}

Poly d_eta(const Poly& p) {
  Poly r;
  for (int i = 0; i <= kDegree; ++i)
    for (int j = 1; i + j <= kDegree; ++j) r.c[i][j - 1] = j * p.c[i][j];
  return r;
}

Poly product(const Poly& p, const Poly& q) {
  Poly r;
  for (int i = 0; i <= kDegree; ++i)
    for (int j = 0; i + j <= kDegree; ++j) {
      if (p.c[i][j] == 0.0) continue;
      for (int k = 0; i + k <= kDegree; ++k)
        for (int l = 0; i + j + k + l <= kDegree; ++l) r.c[i + k][j + l] += p.c[i][j] * q.c[k][l];
    }
  return r;
}

void add_scaled(Poly& p, Real s, const Poly& q) {
  for (int i = 0; i <= kDegree; ++i)
    for (int j = 0; i + j <= kDegree; ++j) p.c[i][j] += s * q.c[i][j];
}

Poly scaled(const Poly& p, Real s) {
  Poly r;
  add_scaled(r, s, p);
  return r;
}

Real integrate_product(const Poly& p, const Poly& q) {
  const auto& m = moments().moment;
  Real sum = 0.0;
  for (int i = 0; i <= kDegree; ++i)
    for (int j = 0; i + j <= kDegree; ++j) {
      const Real pij = p.c[i][j];
      if (pij == 0.0) continue;
      // Only the terms of q that make both powers even contribute.
      Real inner = 0.0;
      for (int k = i % 2; k <= kDegree; k += 2)
        for (int l = j % 2; k + l <= kDegree; l += 2) inner += q.c[k][l] * m[i + k][j + l];
      sum += pij * inner;
    }
  return sum;
}

}  // namespace qw::disc
