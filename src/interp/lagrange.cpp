/*
 * Evaluates Lagrange basis polynomials of distinct data abscissas at interpolation points and
 * combines them with vector data. lagrange_value fills a (data_num, interp_num) basis table, and
 * interp_lagrange builds that table in temporary storage and weights the data columns by it.
 */
#include <vector>

#include "core/array_view.hpp"
#include "interp/interp.hpp"

namespace qw {

void lagrange_value(const Int* data_num_, const Real* t_datap, const Int* interp_num_, const Real* t_interpp,
                    Real* l_interpp) {
  const Int data_num = *data_num_, interp_num = *interp_num_;
  const auto t_data = vec(t_datap, data_num);
  const auto t_interp = vec(t_interpp, interp_num);
  const auto l_interp = mat(l_interpp, data_num, interp_num);
  for (Int k = 1; k <= interp_num; ++k) {
    // Each basis value starts as the empty product, 1.
    for (Int i = 1; i <= data_num; ++i) l_interp(i, k) = 1.0;
  }
  for (Int i = 1; i <= data_num; ++i) {
    for (Int j = 1; j <= data_num; ++j) {
      if (j == i) continue;
      for (Int k = 1; k <= interp_num; ++k) {
        // Multiplies in (t - t_j)/(t_i - t_j) for every j ≠ i, so L_i is 1 at t_i and 0 at the
        // other data abscissas; the data abscissas must differ for these divisors to be nonzero.
        l_interp(i, k) = l_interp(i, k) * (t_interp(k) - t_data(j)) / (t_data(i) - t_data(j));
      }
    }
  }
}

void interp_lagrange(const Int* m_, const Int* data_num_, const Real* t_data, const Real* p_datap,
                     const Int* interp_num_, const Real* t_interp, Real* p_interpp) {
  const Int m = *m_, data_num = *data_num_, interp_num = *interp_num_;
  // Negative counts give an empty table rather than a huge size.
  std::vector<Real> basis(static_cast<std::size_t>(data_num > 0 ? data_num : 0) *
                          static_cast<std::size_t>(interp_num > 0 ? interp_num : 0));
  lagrange_value(data_num_, t_data, interp_num_, t_interp, basis.data());
  const auto l_interp = mat(basis.data(), data_num, interp_num);
  const auto p_data = mat(p_datap, m, data_num);
  const auto p_interp = mat(p_interpp, m, interp_num);
  for (Int k = 1; k <= interp_num; ++k) {
    for (Int i = 1; i <= m; ++i) {
      Real sum = 0.0;
      // p_interp(:,k) is the sum over j of p_data(:,j) times L_j(t_k).
      for (Int j = 1; j <= data_num; ++j) sum += p_data(i, j) * l_interp(j, k);
      p_interp(i, k) = sum;
    }
  }
}

}  // namespace qw
