#include "numerics/lapack.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/error_record.hpp"
#include "core/text.hpp"

namespace qw::lapack {

Int workspace_size(Real queried, Int minimum) {
  // work(1) of a query holds an integer-valued real; guard against nonsense.
  if (!(queried >= 0.0)) return std::max<Int>(minimum, 1);
  const Real capped = std::min<Real>(queried, std::numeric_limits<Int>::max());
  return std::max<Int>(static_cast<Int>(capped), std::max<Int>(minimum, 1));
}

}  // namespace qw::lapack

// LAPACK's own handler prints and stops the program. The library records the
// illegal argument instead (its position in intv(1), the routine in the name
// table) and lets the LAPACK routine return, which it does right after the
// call. Nothing may propagate out of here into Fortran frames.
extern "C" __attribute__((visibility("default"))) void xerbla_(const char* srname, const qw::Int* info,
                                                               qw_flen srname_len) noexcept {
  try {
    const std::string_view name = qw::rtrim(std::string_view(srname, srname_len));
    qw::record_error(qw::kError, "Illegal argument in LAPACK routine %S", {}, {info ? *info : 0, 0},
                     {0.0, 0.0}, name);
  } catch (...) {
  }
}
