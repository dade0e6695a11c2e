#include "core/search.hpp"

#include "core/array_view.hpp"

namespace qw {

void GetIndicesExcludingSubArray(Int* indices, const Int* a, const Int* sub, const Int* n,
                                 const Int* nsub) {
  const Int nn = *n;
  auto Ind = vec(indices, nn);
  auto A = vec(a, nn);
  for (Int i = 1; i <= nn; ++i) Ind(i) = -1;
  Int kept = 0;
  for (Int i = 1; i <= nn; ++i)
    if (FindLocation(&A(i), sub, nsub, nullptr) == kNotFound) Ind(++kept) = i;
}

}  // namespace qw
