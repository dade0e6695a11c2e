/*
 * Adds the contact penalty's gradient and Hessian to the strain-energy residual and Jacobian,
 * giving the system the Newton solve steps on for the eight Ritz amplitudes.
 */
#include "delamination/ellipse_residual.hpp"

#include <algorithm>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"
#include "delamination/ellipse_contact.hpp"
#include "delamination/ellipse_strain_energy.hpp"

namespace qw {

void GetFdF8(Real* fp, Real* dfp, const Real* vec, const Real* eps, const Real* g0, const Real* epsbucklin,
             const Real* a, const Real* b, const Real* kmd, const Real* abd, const Int* nk, const Logical* w) {
  // Refused here, in this routine's name, rather than by the contact sums.
  if (!finite_inputs({{vec, 8, "vec"}, {a, 1, "a"}, {b, 1, "b"}}, "GetFdF8") ||
      !contact_grid_fits(*a, *b, *nk, "GetFdF8")) {
    // A refused input leaves a zero residual and a zero Jacobian rather than values built from bad
    // sizes or amplitudes.
    std::fill_n(fp, 8, 0.0);
    std::fill_n(dfp, 64, 0.0);
    return;
  }
  Real km[16], kv[4];
  GetKdfKf8(km, kv, vec, a, b, kmd, nk);
  GetF8(fp, vec, eps, g0, epsbucklin, a, b, abd, w);
  GetdF8(dfp, vec, eps, g0, a, b, abd, w);
  const auto contact = mat(km, 4, 4);
  auto jacobian = mat(dfp, 8, 8);
  // Only the four deflection amplitudes feel contact: kv lands in 0-based fp entries 4..7, km in
  // 1-based Jacobian rows and columns 5..8.
  for (int i = 1; i <= 4; ++i) {
    fp[3 + i] += kv[i - 1];
    for (int j = 1; j <= 4; ++j) jacobian(4 + i, 4 + j) += contact(j, i);
  }
}

}  // namespace qw
