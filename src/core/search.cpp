/*
 * Wraps the real search templates so that each refuses a non-finite argument before searching, and
 * gives GetIndicesExcludingSubArray its body. Each wrapper passes finite_inputs its arrays with
 * their lengths and its own name, and calls the template only when that check passes.
 */
#include "core/search.hpp"

#include "core/array_view.hpp"
#include "core/finite_input.hpp"

namespace qw {

void GetIndicesExcludingSubArray(Int* indices, const Int* a, const Int* sub, const Int* n,
                                 const Int* nsub) {
  const Int nn = *n;
  auto Ind = vec(indices, nn);
  auto A = vec(a, nn);
  // Every slot is first set to -1, so the slots after the kept positions stay -1; a = (4, 7, 4, 9)
  // with sub = (4) gives (2, 4, -1, -1).
  for (Int i = 1; i <= nn; ++i) Ind(i) = -1;
  Int kept = 0;
  for (Int i = 1; i <= nn; ++i)
    if (FindLocation(&A(i), sub, nsub, nullptr) == kNotFound) Ind(++kept) = i;
}

Int fFindSubArray(const Real* s, const Real* a, const Int* sdim, const Int* ndim, const Int* notfound) {
  // A refusal returns 0, which no found position can be.
  if (!finite_inputs({{s, *sdim, "subarray"}, {a, *ndim, "array"}}, "fFindSubArray")) return 0;
  return FindSubArray(s, a, sdim, ndim, notfound);
}

Int fFindLocation(const Real* e, const Real* a, const Int* ndim, const Int* notfound) {
  if (!finite_inputs({{e, 1, "element"}, {a, *ndim, "array"}}, "fFindLocation")) return 0;
  return FindLocation(e, a, ndim, notfound);
}

void fGetPairs(Int* ainb, const Real* a, const Real* b, const Int* n) {
  if (!finite_inputs({{a, *n, "a"}, {b, *n, "b"}}, "fGetPairs")) {
    // On refusal every ainb(1:n) becomes 0, not -1.
    for (Int i = 0; i < *n; ++i) ainb[i] = 0;
    return;
  }
  GetPairs(ainb, a, b, n);
}

Logical fBounded(const Real* x, const Real* xlow, const Real* xup) {
  if (!finite_inputs({{x, 1, "x"}, {xlow, 1, "xlow"}, {xup, 1, "xup"}}, "fBounded")) return 0;
  return Bounded(x, xlow, xup);
}

Logical fExList(const Real* s, const Real* list, const Int* n) {
  if (!finite_inputs({{s, 1, "scalar"}, {list, *n, "list"}}, "fExList")) return 0;
  return ExList(s, list, n);
}

Logical fInList(const Real* s, const Real* list, const Int* n) {
  if (!finite_inputs({{s, 1, "scalar"}, {list, *n, "list"}}, "fInList")) return 0;
  return InList(s, list, n);
}

}  // namespace qw
