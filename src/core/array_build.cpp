/*
 * Provides array helpers over caller storage, indexed from 1 through `vec` and `mat` views in
 * column-major order. They cover sub-arrays, concatenation, masked copies, even splits, flips,
 * copies, and shifted-identity and evenly spaced vectors. Inputs that do not fit are either
 * reported through `record_error` or leave the output in a preset state (zeros, 1.0 or -1.0), and
 * the routine returns early.
 */
#include "core/array_build.hpp"

#include <algorithm>

#include "core/array_fill.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"

namespace qw {

// ---- sub-arrays, joins and reordering -------------------------------------

void GetSubArray(Real* subarray, Int* subslice, const Real* array, const Int* narray,
                 const Int* nsub, const Logical* tail) {
  const Int ns = *nsub;
  auto sub = vec(subarray, ns);
  auto slice = vec(subslice, 2);
  auto arr = vec(array, *narray);
  slice(1) = -1;
  slice(2) = -1;
  // If the array is shorter than nsub, the output stays at ones and the slice stays at -1 and -1.
  for (Int i = 1; i <= ns; ++i) sub(i) = 1.0;

  const Int m = std::max<Int>(*narray, 0);
  if (ns > m) return;
  // For a tail slice of 2 from 5 entries, first = 4 and the slice is 4..5; otherwise the slice
  // starts at entry 1.
  const Int first = truth(tail, true) ? m - ns + 1 : 1;
  slice(1) = first;
  slice(2) = first + ns - 1;
  for (Int i = 1; i <= ns; ++i) sub(i) = arr(first + i - 1);
}

void Symmetrize(const Real* lu, Real* sym, const Int* n) {
  const Int nn = *n;
  auto LU = mat(lu, nn, nn);
  auto S = mat(sym, nn, nn);
  // Both entries are read and one kept, so a column runs without a branch.
  for (Int j = 1; j <= nn; ++j)
    for (Int i = 1; i <= nn; ++i) {
      const Real here = LU(i, j), mirror = LU(j, i);
      // Where an entry is zero its mirror is taken, so a triangle filled on one side becomes
      // symmetric; LU(2,1)=0 with LU(1,2)=3 gives S(2,1)=3.
      S(i, j) = here != 0.0 ? here : mirror;
    }
}

void MatrixConcatenation(const Real* a, const Real* b, Real* ab, const Int* ctype, const Int* k,
                         const Int* l, const Int* m, const Int* n) {
  const Int c = *ctype, kk = *k, ll = *l, mm = *m, nn = *n;
  // With c = 1, b goes below a (k+m rows, l columns); with c = 0, b goes to the right (k rows, l+n
  // columns). For k=2, l=3, m=4, n=3 and c=1 the result is 6×3.
  const Long rows = Long{kk} + Long{c} * mm;
  const Long cols = Long{ll} + nn - Long{c} * nn;
  std::fill_n(ab, element_count(rows, cols), 0.0);
  // Any other ctype sizes the output by the same formulas, zero-fills it and stops.
  if (c != 0 && c != 1) return;

  // Stacking needs as many columns in b as in a, side by side as many rows.
  if ((c == 1 && nn != ll) || (c == 0 && mm != kk)) {
    record_error(kError, "Matrix extents do not fit the concatenation!", " Result set to zero.",
                 {c == 1 ? ll : kk, c == 1 ? nn : mm});
    return;
  }
  auto A = mat(a, kk, ll);
  auto B = mat(b, mm, nn);
  auto AB = mat(ab, rows, cols);
  for (Int j = 1; j <= ll; ++j)
    for (Int i = 1; i <= kk; ++i) AB(i, j) = A(i, j);
  // Gives the offset of b's block: below a's rows when stacking, after a's columns when joining
  // side by side.
  const Int row0 = c == 1 ? kk : 0;
  const Int col0 = c == 1 ? 0 : ll;
  for (Int j = 1; j <= nn; ++j)
    for (Int i = 1; i <= mm; ++i) AB(row0 + i, col0 + j) = B(i, j);
}

namespace {

// Checks that every mask entry names a position within 1..limit; records the
// error for the first that does not.
bool mask_within(const Int* mask, Int n, Long limit) {
  auto M = vec(mask, n);
  for (Int i = 1; i <= n; ++i) {
    if (M(i) < 1 || M(i) > limit) {
      record_error(kError, "Sort mask points outside the array!", " Nothing is copied.", {i, M(i)});
      return false;
    }
  }
  return true;
}

}  // namespace

void VectorSort(Real* a, const Real* b, const Int* mask, const Int* n, const Int* na) {
  const Int nn = *n;
  // Mask entries must lie within min(n, na).
  if (!mask_within(mask, nn, std::min<Long>(nn, *na))) return;
  auto A = vec(a, *na);
  auto B = vec(b, nn);
  auto M = vec(mask, nn);
  // Each mask entry names a position that is copied from b into a at the same index.
  for (Int i = 1; i <= nn; ++i) A(M(i)) = B(M(i));
}

void MatrixSort(Real* a, const Real* b, const Int* mask, const Int* m, const Int* n,
                const Int* ma, const Int* na) {
  const Int mm = *m, nn = *n;
  // Rejects more source rows than a holds, before the mask is checked.
  if (mm > *ma) {
    record_error(kError, "Sort rows exceed the rows of the array!", " Nothing is copied.", {mm, *ma});
    return;
  }
  if (!mask_within(mask, nn, std::min<Long>(nn, *na))) return;
  auto A = mat(a, *ma, *na);
  auto B = mat(b, mm, nn);
  auto M = vec(mask, nn);
  for (Int i = 1; i <= nn; ++i)
    for (Int r = 1; r <= mm; ++r) A(r, M(i)) = B(r, M(i));
}

void VectorSplit(const Real* a, Real* b, const Int* k, const Int* n) {
  const Int kk = *k, nn = *n;
  // Also stops when n < k, since then no column would have a row.
  if (kk <= 0 || nn / kk <= 0) return;  // nothing to store
  const Int p = nn / kk;
  auto A = vec(a, nn);
  auto B = mat(b, p, kk);
  // Every column is preset to -1, so an uneven split leaves only the markers; n=7, k=3 gives a 2×3
  // block of -1.
  for (Int j = 1; j <= kk; ++j)
    for (Int i = 1; i <= p; ++i) B(i, j) = -1.0;
  if (nn % kk != 0) return;
  // Column j holds A((j-1)p+1..jp); n=6, k=3 puts A(3) and A(4) in column 2.
  for (Int j = 1; j <= kk; ++j)
    for (Int i = 1; i <= p; ++i) B(i, j) = A((j - 1) * p + i);
}

void MatrixSplit(const Real* a, Real* b, const Int* k, const Int* l, const Int* m) {
  const Int kk = *k, ll = *l, mm = *m;
  if (kk <= 0 || ll / kk <= 0) return;  // nothing to store: no loop over the other extents
  const Int p = ll / kk;
  auto A = mat(a, ll, mm);
  auto B = View<Real, 3>(b, p, mm, kk);
  // Each of the k slabs is preset to -1, as in VectorSplit.
  for (Int q = 1; q <= kk; ++q)
    for (Int j = 1; j <= mm; ++j)
      for (Int i = 1; i <= p; ++i) B(i, j, q) = -1.0;
  if (ll % kk != 0) return;
  for (Int q = 1; q <= kk; ++q)
    for (Int j = 1; j <= mm; ++j)
      for (Int i = 1; i <= p; ++i) B(i, j, q) = A((q - 1) * p + i, j);
}

void MatrixFlip(const Real* a, Real* b, const Int* n, const Int* m, const Int* dimflag) {
  const Int nn = *n, mm = *m;
  // A dimflag of zero or more reverses the row order; a negative one reverses the column order.
  const bool rows = *dimflag >= 0;
  auto A = mat(a, nn, mm);
  auto B = mat(b, nn, mm);
  for (Int j = 1; j <= mm; ++j)
    for (Int i = 1; i <= nn; ++i) B(i, j) = rows ? A(nn + 1 - i, j) : A(i, mm + 1 - j);
}

void VectorFlip(const Real* a, Real* b, const Int* n) {
  const Int nn = *n;
  auto A = vec(a, nn);
  auto B = vec(b, nn);
  for (Int i = 1; i <= nn; ++i) B(i) = A(nn + 1 - i);
}

void MatrixCopy(const Real* a, Real* b, const Int* n, const Int* m) {
  // Copies `element_count(n, m)` entries in storage order.
  std::copy_n(a, element_count(*n, *m), b);
}

// ---- special matrices and vectors ------------------------------------------

void GetScalarMatrix(Real* a, const Int* n, const Real* lambda) {
  const Int nn = *n;
  std::fill_n(a, element_count(nn, nn), 0.0);
  auto A = mat(a, nn, nn);
  for (Int i = 1; i <= nn; ++i) A(i, i) = *lambda;
}

void GetEyeMatrix(Real* a, const Int* k, const Int* n) {
  const Int nn = *n, kk = *k;
  std::fill_n(a, element_count(nn, nn), 0.0);
  auto A = mat(a, nn, nn);
  // A positive k fills the k-th superdiagonal and a negative k the subdiagonal; for n=3, k=1 sets
  // A(1,2) and A(2,3). If |k| ≥ n the matrix stays zero.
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

void Linspace(Real* x, const Real* a, const Real* b, const Int* n, const Logical* endpoint) {
  const Int nn = *n;
  if (nn <= 0) return;
  // With the end point a single value has no step: it is the start a.
  Real dx = 0.0;
  // Without the end point the step is (b−a)/n, so b is never reached; a=0, b=1, n=4 gives 0, 0.25,
  // 0.5, 0.75, and with the end point 0, 1/3, 2/3, 1.
  if (!truth(endpoint, true))
    dx = (*b - *a) / nn;
  else if (nn > 1)
    dx = (*b - *a) / (nn - 1);
  auto X = vec(x, nn);
  for (Int i = 1; i <= nn; ++i) X(i) = (i - 1) * dx + *a;
}

void GetIndexVector(Int* a, const Int* n) {
  auto A = vec(a, *n);
  for (Int i = 1; i <= *n; ++i) A(i) = i;
}

}  // namespace qw
