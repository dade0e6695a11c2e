// Searching vectors, membership tests and small scalar utilities.
//
// Equality is exact: reals compare with ordinary floating-point equality (a
// not-a-number value equals nothing, not even itself); complex values are
// equal when both parts are. Positions are 1-based; a search that finds
// nothing returns `notfound` (default -1).
//
// The real variants (fFindSubArray, fFindLocation, fGetPairs, fBounded,
// fExList, fInList) are the entries of the Python namespace: they refuse a real
// argument that is not finite (-2, "<argument> not finite in <routine>.",
// result zero), for a NaN would equal nothing and an infinity would be found
// or bounded as if it were a number. The templates keep no such check.
#pragma once

#include <type_traits>
#include <utility>

#include "core/array_view.hpp"
#include "core/native.hpp"

namespace qw {

inline constexpr Int kNotFound = -1;

// indices(1:c): the ascending positions of the entries of a(1:n) that equal no
// entry of sub(1:nsub); the rest of indices is -1.
void GetIndicesExcludingSubArray(Int* indices, const Int* a, const Int* sub, const Int* n,
                                 const Int* nsub);

// The first i at which array(i : i+sdim-1) equals subarray(1:sdim); 1 for an
// empty sub-array; notfound when there is none.
template <class T>
Int FindSubArray(const T* subarray, const T* array, const Int* sdim, const Int* ndim,
                 const Int* notfound) {
  const Int ns = *sdim, na = *ndim;
  if (ns <= 0) return 1;
  auto S = vec(subarray, ns);
  auto A = vec(array, na);
  for (Int i = 1; i <= na - ns + 1; ++i) {
    Int j = 1;
    while (j <= ns && A(i + j - 1) == S(j)) ++j;
    if (j > ns) return i;
  }
  return opt(notfound, kNotFound);
}

inline Int cFindSubArray(const Complex* s, const Complex* a, const Int* sdim, const Int* ndim,
                         const Int* notfound) { return FindSubArray(s, a, sdim, ndim, notfound); }
Int fFindSubArray(const Real* s, const Real* a, const Int* sdim, const Int* ndim, const Int* notfound);
inline Int iFindSubArray(const Int* s, const Int* a, const Int* sdim, const Int* ndim,
                         const Int* notfound) { return FindSubArray(s, a, sdim, ndim, notfound); }

// The first i with array(i) equal to element, else notfound.
template <class T>
Int FindLocation(const T* element, const T* array, const Int* ndim, const Int* notfound) {
  auto A = vec(array, *ndim);
  for (Int i = 1; i <= *ndim; ++i)
    if (A(i) == *element) return i;
  return opt(notfound, kNotFound);
}

inline Int cFindLocation(const Complex* e, const Complex* a, const Int* ndim, const Int* notfound) {
  return FindLocation(e, a, ndim, notfound);
}
Int fFindLocation(const Real* e, const Real* a, const Int* ndim, const Int* notfound);
inline Int iFindLocation(const Int* e, const Int* a, const Int* ndim, const Int* notfound) {
  return FindLocation(e, a, ndim, notfound);
}

// ainb(i): the first j with b(j) equal to a(i), or -1.
template <class T>
void GetPairs(Int* ainb, const T* a, const T* b, const Int* n) {
  const Int nn = *n;
  auto AinB = vec(ainb, nn);
  auto A = vec(a, nn);
  for (Int i = 1; i <= nn; ++i) AinB(i) = FindLocation(&A(i), b, n, nullptr);
}

void fGetPairs(Int* ainb, const Real* a, const Real* b, const Int* n);
inline void iGetPairs(Int* ainb, const Int* a, const Int* b, const Int* n) { GetPairs(ainb, a, b, n); }

// xlow <= x <= xup (false for a not-a-number x).
template <class T>
Logical Bounded(const T* x, const T* xlow, const T* xup) { return *xlow <= *x && *x <= *xup; }

Logical fBounded(const Real* x, const Real* xlow, const Real* xup);
inline Logical iBounded(const Int* x, const Int* xlow, const Int* xup) { return Bounded(x, xlow, xup); }

template <class T>
void Swap(T* a, T* b) { std::swap(*a, *b); }

inline void iSwap(Int* a, Int* b) { Swap(a, b); }
inline void fSwap(Real* a, Real* b) { Swap(a, b); }
inline void cSwap(Complex* a, Complex* b) { Swap(a, b); }

// x = x + step (default 1); integers wrap around instead of overflowing.
template <class T>
void Increment(T* x, const T* step) {
  const T s = opt(step, T{1});
  if constexpr (std::is_integral_v<T>)
    *x = static_cast<T>(static_cast<std::make_unsigned_t<T>>(*x) + static_cast<std::make_unsigned_t<T>>(s));
  else
    *x += s;
}

inline void fINC(Real* f, const Real* step) { Increment(f, step); }
inline void iINC(Int* i, const Int* step) { Increment(i, step); }

// Every entry of list(1:n) equals scalar (true for n <= 0).
template <class T>
Logical ExList(const T* scalar, const T* list, const Int* n) {
  auto L = vec(list, *n);
  for (Int i = 1; i <= *n; ++i)
    if (!(L(i) == *scalar)) return 0;
  return 1;
}

Logical fExList(const Real* s, const Real* list, const Int* n);
inline Logical iExList(const Int* s, const Int* list, const Int* n) { return ExList(s, list, n); }

// Some entry of list(1:n) equals scalar (false for n <= 0).
template <class T>
Logical InList(const T* scalar, const T* list, const Int* n) {
  return FindLocation(scalar, list, n, nullptr) != kNotFound;
}

Logical fInList(const Real* s, const Real* list, const Int* n);
inline Logical iInList(const Int* s, const Int* list, const Int* n) { return InList(s, list, n); }

inline Logical lNAND(const Logical* a, const Logical* b) { return !(*a && *b); }
inline Logical lXOR(const Logical* a, const Logical* b) { return (*a != 0) != (*b != 0); }
inline Logical lNOR(const Logical* a, const Logical* b) { return !(*a || *b); }

}  // namespace qw
