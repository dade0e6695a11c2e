#include "delamination/ellipse_contact.hpp"

#include <cmath>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"

namespace qw {

namespace {

// Calls visit(d, phi, s) for every contact cell, s = (1, xi^2, eta^2, xi eta)
// at its centre. Returns false (with the error recorded) for a state or a
// semi-axis that is not finite (refused in the name of `routine`: a NaN
// deflection is never in contact, a NaN semi-axis starts no cell) and for a
// grid too large to sum; a grid whose cell size is not positive has no cells.
template <class Visit>
bool for_each_contact_cell(const Real* vec, Real a, Real b, Int nk, const char* routine, Visit visit) {
  if (!finite_inputs({{vec, 8, "vec"}, {&a, 1, "a"}, {&b, 1, "b"}}, routine)) return false;
  const Real d = nk >= 1 ? (a < b ? a : b) / nk : 3.0 * a;
  if (!(d > 0.0)) return true;
  if (!contact_grid_fits(a, b, nk, routine)) return false;
  for (Long i = 0;; ++i) {
    const Real x = -a + d / 2.0 + static_cast<Real>(i) * d;
    if (!(x < a)) break;
    for (Long j = 0;; ++j) {
      const Real y = -b + d / 2.0 + static_cast<Real>(j) * d;
      if (!(y < b)) break;
      const Real xi = x / a, eta = y / b;
      const Real phi = 1.0 - xi * xi - eta * eta;
      const Real s[4] = {1.0, xi * xi, eta * eta, xi * eta};
      const Real p = vec[4] * s[0] + vec[5] * s[1] + vec[6] * s[2] + vec[7] * s[3];
      if (phi > 0.0 && p < 0.0) visit(d, phi, p, s);
    }
  }
  return true;
}

}  // namespace

bool contact_grid_fits(Real a, Real b, Int nk, const char* routine) {
  const Real d = nk >= 1 ? (a < b ? a : b) / nk : 3.0 * a;
  if (!std::isfinite(a) || !std::isfinite(b) || !(d > 0.0)) return true;
  const Real nx = std::ceil(2.0 * a / d) + 1.0, ny = std::ceil(2.0 * b / d) + 1.0;
  if (nx * ny <= kDg8MaxContactCells) return true;
  record_error(kError, std::string("Error: Contact grid has too many cells in ").append(routine).append("!"));
  return false;
}

Real GetContactEnergy8(const Real* vec, const Real* a, const Real* b, const Real* kmd, const Int* nk) {
  Real ec = 0.0;
  const auto add = [&](Real d, Real phi, Real p, const Real*) {
    const Real phi2 = phi * phi;
    ec += 0.5 * (*kmd) * d * d * phi2 * phi2 * p * p;
  };
  const bool summed = for_each_contact_cell(vec, *a, *b, *nk, "GetContactEnergy8", add);
  return summed ? ec : 0.0;
}

void GetKdfKf8(Real* km, Real* kv, const Real* vec, const Real* a, const Real* b, const Real* kmd, const Int* nk) {
  auto hm = mat(km, 4, 4);
  for (int i = 1; i <= 4; ++i) {
    kv[i - 1] = 0.0;
    for (int j = 1; j <= 4; ++j) hm(i, j) = 0.0;
  }
  const auto add = [&](Real d, Real phi, Real p, const Real* s) {
    const Real phi2 = phi * phi;
    const Real weight = (*kmd) * d * d * phi2 * phi2;
    for (int i = 1; i <= 4; ++i) {
      kv[i - 1] += weight * p * s[i - 1];
      for (int j = 1; j <= 4; ++j) hm(i, j) += weight * s[i - 1] * s[j - 1];
    }
  };
  if (for_each_contact_cell(vec, *a, *b, *nk, "GetKdfKf8", add)) return;
  for (int i = 1; i <= 4; ++i) {
    kv[i - 1] = 0.0;
    for (int j = 1; j <= 4; ++j) hm(i, j) = 0.0;
  }
}

Real GetAreaOfOverlap8(const Real* vec, const Real* a, const Real* b, const Int* nk) {
  Real area = 0.0;
  const bool summed =
      for_each_contact_cell(vec, *a, *b, *nk, "GetAreaOfOverlap8", [&](Real d, Real, Real, const Real*) {
        area += d * d;
      });
  return summed ? area : 0.0;
}

}  // namespace qw
