#include "mechanics/lamina_constants.hpp"

#include "core/array_view.hpp"
#include "core/error_record.hpp"

namespace qw {

namespace {

// Entry i of the elastic constants vector is entry kModuliFirst(i) of the
// moduli-first form (E1, E2, E3, G12, G13, G23, nu12, nu13, nu23).
constexpr Int kModuliFirst[9] = {1, 2, 3, 7, 8, 9, 4, 5, 6};

// Transversely isotropic about the fibre axis: the 3-direction repeats the
// 2-direction, and the missing one of G23 and nu23 follows from the other.
void fill_transversely_isotropic(VecView<Real> p, Real e1, Real e2, Real nu12, Real nu23, Real g12, Real g23) {
  if (g23 == 0.0) g23 = e2 / (2.0 * (1.0 + nu23));
  if (nu23 == 0.0) nu23 = e2 / (2.0 * g23) - 1.0;
  p(1) = e1;   p(2) = e2;   p(3) = e2;
  p(4) = nu12; p(5) = nu12; p(6) = nu23;
  p(7) = g12;  p(8) = g12;  p(9) = g23;
}

}  // namespace

void GetNyeProperties(Real* nyeprops, const Real* elastic, const Int* nelastic) {
  auto p = vec(nyeprops, 9);
  const auto in = vec(elastic, *nelastic);
  switch (*nelastic) {
    case 2: {
      const Real e = in(1), nu = in(2), g = e / (2.0 * (1.0 + nu));
      for (int i = 1; i <= 3; ++i) {
        p(i) = e;
        p(3 + i) = nu;
        p(6 + i) = g;
      }
      return;
    }
    case 5:
      if (in(3) <= 1.0)  // (E1, E2, nu12, nu23, G12)
        fill_transversely_isotropic(p, in(1), in(2), in(3), in(4), in(5), 0.0);
      else  // (E1, E2, G12, G23, nu12)
        fill_transversely_isotropic(p, in(1), in(2), in(5), 0.0, in(3), in(4));
      return;
    case 9: {
      // Poisson ratios never exceed 1; a not-a-number entry fails the test.
      const bool moduli_first = in(7) <= 1.0 && in(8) <= 1.0 && in(9) <= 1.0;
      for (int i = 1; i <= 9; ++i) p(i) = moduli_first ? in(kModuliFirst[i - 1]) : in(i);
      return;
    }
    default:
      record_error(kError, "Unsupported input in GetNyeProperties");
  }
}

}  // namespace qw
