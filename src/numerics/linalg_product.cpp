// The general scaled matrix product over BLAS, and the Householder reflector.
#include <algorithm>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/lapack.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

bool is_transpose_letter(const char* s, TextLen len) {
  if (len < 1) return false;
  switch (s[0]) {
    case 'N': case 'n': case 'T': case 't': case 'C': case 'c': return true;
    default: return false;
  }
}

bool is_plain(char letter) { return letter == 'N' || letter == 'n'; }

}  // namespace

void GeneralMatrixProduct(Real* d, const Real* alpha, const Real* a, const Real* b, const Real* beta,
                          const Real* c, const Int* m, const Int* n, const Int* k, const char* sa,
                          const char* sb, TextLen sa_len, TextLen sb_len) {
  const Int mm = *m, nn = *n, kk = *k;
  const std::ptrdiff_t size = mm > 0 && nn > 0 ? static_cast<std::ptrdiff_t>(mm) * nn : 0;
  // BLAS would stop the program on any other letter.
  if (!is_transpose_letter(sa, sa_len) || !is_transpose_letter(sb, sb_len)) {
    std::fill(d, d + size, 0.0);
    record_error(kError, "Unrecognised transpose flag in matrix product!");
    return;
  }
  if (d != c) std::copy(c, c + size, d);
  if (size == 0) return;
  // Leading dimensions of the stored factors; an empty inner extent still
  // needs a leading dimension of at least 1.
  const Int lda = std::max<Int>(1, is_plain(sa[0]) ? mm : kk);
  const Int ldb = std::max<Int>(1, is_plain(sb[0]) ? kk : nn);
  const Int inner = std::max<Int>(kk, 0);
  dgemm_(sa, sb, &mm, &nn, &inner, alpha, a, &lda, b, &ldb, beta, d, &mm, 1, 1);
}

void GetHouseHolderTransformationMatrix(Real* thouse, const Real* v, const Int* n) {
  const Int nn = *n;
  if (nn <= 0) return;
  DyadenProduct(v, v, thouse, n, n);
  const auto H = mat(thouse, nn, nn);
  for (Int j = 1; j <= nn; ++j)
    for (Int i = 1; i <= nn; ++i) H(i, j) = (i == j ? 1.0 : 0.0) - 2.0 * H(i, j);
}

}  // namespace qw
