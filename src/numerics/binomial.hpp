// Binomial coefficients by the running product.
#pragma once

#include "core/native.hpp"

namespace qw {

// C(n, k) as a real: 1 for k <= 0, 0 for 0 <= n < k, the generalised
// coefficient (-1)^k C(k - n - 1, k) for negative n. Exact while the value
// fits 64 bits, carried on in extended floating point beyond.
Real PascalTriangle(const Int* n, const Int* k);

}  // namespace qw
