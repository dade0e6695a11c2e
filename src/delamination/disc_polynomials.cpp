#include "delamination/disc_polynomials.hpp"


namespace qw::dg8 {

namespace {

constexpr int kMoments = 2 * kDg8Degree;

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

const MomentTable& Moments() {
  static const MomentTable table;
  return table;
}

}  // namespace

Poly DXi(const Poly& p) {
  Poly r;
  for (int i = 1; i <= kDg8Degree; ++i)
    for (int j = 0; i + j <= kDg8Degree; ++j) r.c[i - 1][j] = i * p.c[i][j];
  return r;
}

Poly DEta(const Poly& p) {
  Poly r;
  for (int i = 0; i <= kDg8Degree; ++i)
    for (int j = 1; i + j <= kDg8Degree; ++j) r.c[i][j - 1] = j * p.c[i][j];
  return r;
}

Poly Product(const Poly& p, const Poly& q) {
  Poly r;
  for (int i = 0; i <= kDg8Degree; ++i)
    for (int j = 0; i + j <= kDg8Degree; ++j) {
      if (p.c[i][j] == 0.0) continue;
      for (int k = 0; i + k <= kDg8Degree; ++k)
        for (int l = 0; i + j + k + l <= kDg8Degree; ++l) r.c[i + k][j + l] += p.c[i][j] * q.c[k][l];
    }
  return r;
}

void AddScaled(Poly& p, Real s, const Poly& q) {
  for (int i = 0; i <= kDg8Degree; ++i)
    for (int j = 0; i + j <= kDg8Degree; ++j) p.c[i][j] += s * q.c[i][j];
}

Poly Scaled(const Poly& p, Real s) {
  Poly r;
  AddScaled(r, s, p);
  return r;
}

Real IntegrateProduct(const Poly& p, const Poly& q) {
  const auto& m = Moments().moment;
  Real sum = 0.0;
  for (int i = 0; i <= kDg8Degree; ++i)
    for (int j = 0; i + j <= kDg8Degree; ++j) {
      const Real pij = p.c[i][j];
      if (pij == 0.0) continue;
      // Only the terms of q that make both powers even contribute.
      Real inner = 0.0;
      for (int k = i % 2; k <= kDg8Degree; k += 2)
        for (int l = j % 2; k + l <= kDg8Degree; l += 2) inner += q.c[k][l] * m[i + k][j + l];
      sum += pij * inner;
    }
  return sum;
}

}  // namespace qw::dg8
