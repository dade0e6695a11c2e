/*
 * Two knock-down factors of compressive strength: one from the thickest run of neighbouring plies
 * that share a buckling stress ratio, the other for a central hole from the laminate's membrane
 * stiffness and Poisson ratio. A refused input gives 0.
 */
#include "delamination/knockdown_factors.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "delamination/input_checks.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/laminate_stiffness.hpp"

namespace qw {

Real GetDmgInfluenceFactor(const Real* plythickness, const Real* bukrealdatalist, const Int* bukintdatalist,
                           const Int* nplies) {
  // A negative ply count counts as 0 plies and 0 interfaces; the records are read as one column
  // per interface.
  const Int n = std::max(*nplies, 0), ninter = std::max(n - 1, 0);
  const auto Ratio = mat(bukrealdatalist, 12, ninter);
  const auto Range = mat(bukintdatalist, 4, ninter);
  if (!ply_thicknesses_fit(plythickness, 1, n)) return 0.0;
  Real t = 0.0;
  for (Int k = 0; k < n; ++k) t += plythickness[k];

  // Buckling stress over compressive strength of each ply; later records win.
  std::vector<Real> r(n, 1.0);
  for (Int i = 1; i <= ninter; ++i) {
    const Int first = Range(2, i), last = Range(3, i);
    // Rows 2 and 3 hold a record's first and last ply; a 0 or a reversed range marks no buckling
    // sublaminate.
    if (first == 0 || last == 0 || first > last) continue;
    if (first < 1 || last > n) continue;  // no record of this laminate
    if (!std::isfinite(Ratio(2, i))) {
      // Not a number equals no neighbour: it would split the run it lies in.
      record_error(kError, "bukrealdatalist(2," + std::to_string(i) + ") not a finite number in GetDmgInfluenceFactor",
                   {}, {2, i}, {Ratio(2, i), 0.0});
      return 0.0;
    }
    std::fill(r.begin() + (first - 1), r.begin() + last, Ratio(2, i));
  }

  // The thickest run of neighbouring plies with equal ratios.
  Real alpha = 0.0, run = 0.0;
  for (Int k = 0; k < n; ++k) {
    // A run restarts at each ply whose ratio differs from the ply before it. Example: four plies
    // of thickness 1, with plies 1..3 at ratio 0.5, give runs 1, 2, 3, 1 and alpha 3.
    run = (k > 0 && r[k] == r[k - 1]) ? run + plythickness[k] : plythickness[k];
    alpha = std::max(alpha, run);
  }
  const Real c = 1.0 - alpha / t;
  // Here c = 1 - 3/4 = 0.25 gives 0.5^0.25 = 0.84; c = 0 is handled apart because 0 times log(0)
  // is NaN.
  return c == 0.0 ? 1.0 : std::exp(c * std::log(2.0 * c));
}

Real GetCentralOpenHoleFactor(const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                              const Real* kt, const Real* radius, const Real* width, const Int* nplies) {
  static constexpr const char* kRoutine = "GetCentralOpenHoleFactor";
  // An infinite width would take the hole away (x = 0) in silence.
  if (!plies_fit(plyorientation, plythickness, 1, *nplies) ||
      !ply_constants_fit(plyelastic, 1, *nplies, kRoutine) || !finite_input(kRoutine, "kt", kt) ||
      !finite_input(kRoutine, "radius", radius) || !positive_input(kRoutine, "width", width))
    return 0.0;
  Real t = 0.0;
  for (Int k = 0; k < *nplies; ++k) t += plythickness[k];
  std::array<Real, 9> a{}, b{}, d{};
  std::array<Real, 36> abd{};
  // A, B and D from the plies are assembled into the 6x6 abd, from which the engineering constants
  // come with the total thickness; entry 4 is used as nuxy.
  abd_matrices(a.data(), b.data(), d.data(), plyelastic, plyorientation, plythickness, nplies);
  GetABDMatrix(abd.data(), a.data(), b.data(), d.data());
  std::array<Real, 8> eng{};
  GetEngConstsFromABDMatrix(eng.data(), abd.data(), &t, nullptr);
  const Real nuxy = eng[3];

  const auto A = mat(a.data(), 3, 3);
  // Example: radius 5 and width 50 give x = 0.2 and a first term of (0.145 - 0.04) kt = 0.105 kt.
  const Real x = 2.0 * *radius / *width, k = *kt;
  return (std::pow(x, x + 1.0) - x * x) * k +
         std::fabs((A(1, 1) + A(1, 2)) / (2.0 * A(2, 2) * ((k - 3.0) * (k - 3.0) + 1.0)) - nuxy);
}

}  // namespace qw
