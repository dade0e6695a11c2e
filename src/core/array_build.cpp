#include "core/array_build.hpp"

#include "core/array_view.hpp"

namespace qw {

void GetEyeMatrix(Real* a, const Int* k, const Int* n) {
  const Int nn = *n, kk = *k;
  auto A = mat(a, nn, nn);
  for (Int j = 1; j <= nn; ++j)
    for (Int i = 1; i <= nn; ++i) A(i, j) = 0.0;
  if (kk >= 0) {
    for (Int i = 1; i <= nn - kk; ++i) A(i, i + kk) = 1.0;
  } else {
    for (Int i = 1; i <= nn + kk; ++i) A(i - kk, i) = 1.0;
  }
}

void GetIdentityMatrix(Real* a, const Int* n) {
  const Int zero = 0;
  GetEyeMatrix(a, &zero, n);
}

void VectorSplit(const Real* a, Real* b, const Int* k, const Int* n) {
  const Int kk = *k, nn = *n;
  if (kk <= 0) return;
  const Int p = nn / kk;
  auto B = mat(b, p, kk);
  for (Int j = 1; j <= kk; ++j)
    for (Int i = 1; i <= p; ++i) B(i, j) = -1.0;
  if (nn % kk != 0) return;
  for (Int j = 1; j <= kk; ++j)
    for (Int i = 1; i <= p; ++i) B(i, j) = a[(j - 1) * p + i - 1];
}

}  // namespace qw
