/*
 * Implements the elastic constant checks: each tests one condition and, on failure, records an
 * error through refuse and returns false, else returns true. check_stiffness first tests the
 * moduli of engineering constants, then requires every stiffness entry finite and a successful
 * Cholesky factorisation.
 */
#include "solver/elastic_constant_checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/isotropic_elasticity.hpp"
#include "mechanics/lamina_constants.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

std::string in_routine(std::string_view routine) { return " in " + std::string(routine) + "."; }

// Records at level kError with the text "<what> in <routine>." and always returns false, so a
// failing check can return its result directly.
bool refuse(const std::string& what, std::string_view routine, std::array<Int, 2> intv = {0, 0},
            std::array<Real, 2> realv = {0.0, 0.0}) {
  record_error(kError, what, in_routine(routine), intv, realv);
  return false;
}

// The first `count` moduli of (E1, E2, E3, G12, G13, G23) among nine constants
// in Nye order that are not positive: "Modulus <name> not positive in <routine>."
bool moduli_positive(const Real* nine, int count, std::string_view routine) {
  static const char* const kModuli[6] = {"E1", "E2", "E3", "G12", "G13", "G23"};
  // 1-based places of the moduli among the nine Nye-order constants; places 4-6 are Poisson ratios
  // and are skipped, so k = 3 (G12) reads nine[6].
  static const int kPlace[6] = {1, 2, 3, 7, 8, 9};
  for (int k = 0; k < count; ++k)
    if (!(nine[kPlace[k] - 1] > 0.0)) return refuse(std::string("Modulus ") + kModuli[k] + " not positive", routine);
  return true;
}

}  // namespace

bool check_young_moduli(const Real* nine, std::string_view routine) { return moduli_positive(nine, 3, routine); }

bool check_modulus(Real e, Int place, std::string_view routine) {
  if (e > 0.0) return true;
  return refuse("Modulus (property " + std::to_string(place) + ") not positive", routine, {place, 0}, {e, 0.0});
}

bool check_poisson_ratio(Real nu, Int place, std::string_view routine) {
  if (admissible_poisson_ratio(nu)) return true;
  return refuse("Poisson ratio (property " + std::to_string(place) + ") outside -1 < nu < 0.5", routine,
                {place, 0}, {nu, 0.0});
}

bool check_stiffness(const Real* props, Int count, const Real* c, Int n, std::string_view routine) {
  const bool constants = count == 2 || count == 5 || count == 9 || count == 12;
  if (constants) {
    // The moduli (E1, E2, E3, G12, G13, G23) of the nine constants.
    Vec<9> nye{};
    // Twelve properties pass only their count as 9; the counts 2, 5 and 9 pass unchanged.
    const Int nine_or_fewer = count == 12 ? 9 : count;
    GetNyeProperties(nye.data(), props, &nine_or_fewer);
    if (!moduli_positive(nye.data(), 6, routine)) return false;
  }
  const Long entries = static_cast<Long>(n) * n;
  // A non-finite entry skips the factorisation and counts as not definite.
  bool definite = std::all_of(c, c + entries, [](Real x) { return std::isfinite(x); });
  if (definite) {
    std::array<Real, 36> factor{};
    CholeskyFactorization(c, factor.data(), &n);
    // Failure is signalled by the marker in the factor's first entry.
    definite = factor[0] != kCholeskyFailed;
  }
  if (definite) return true;
  return refuse(constants ? "Elastic constants give no positive definite stiffness"
                          : "Stiffness matrix not positive definite",
                routine);
}

}  // namespace qw
