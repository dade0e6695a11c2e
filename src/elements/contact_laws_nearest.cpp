// The element nearest to each impactor, tracked over the calls of one increment.
#include <array>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"
#include "elements/contact_laws.hpp"
#include "numerics/plane_geometry.hpp"

namespace qw {

void ContactArea(Real* dprops, const Real* coord, const Int* noel, const Int* nimp, const Real* elemlength) {
  // A distance that is not a number fails the comparison with the one held,
  // so the point and the lengths are asked first.
  if (!finite_inputs({{coord, 3, "coord"}, {elemlength, 2, "elemlength"}}, "ContactArea")) return;
  Real s = -1.0, r = -1.0;
  if (elemlength) {
    s = elemlength[0];
    r = elemlength[1] == 0.0 ? s : elemlength[1];
  }
  const bool write_lengths = s != -1.0 && r != -1.0;

  auto d = mat(dprops, 12, *nimp);
  const Real flat = 0.0;
  const Int three = 3;
  for (Int k = 1; k <= *nimp; ++k) {
    // The impactor's position, element and distance held: a column that holds
    // a value that is not finite is refused and left as it is, the others go on.
    const Long first = Long{k - 1} * 12;
    const std::array<Long, 5> held{first + 2, first + 3, first + 4, first + 5, first + 6};
    if (!finite_entries(dprops, held, "dprops", "ContactArea")) continue;
    const Real distance = EffectiveArcLength(coord, &d(2, k), &flat, &three);
    // Element labels start at 1, so label 0 marks "nothing recorded yet"; the
    // first element is recorded like any nearer one, and a distance of 0 is
    // a distance like any other.
    const bool nothing_recorded = d(5, k) == kNothingRecorded;
    if (nothing_recorded || distance < d(6, k)) {  // a tie keeps the element found first
      d(5, k) = static_cast<Real>(*noel);
      d(6, k) = distance;
      if (write_lengths) {
        d(8, k) = d(10, k) = s / 2.0;
        d(9, k) = d(11, k) = r / 2.0;
      }
    }
  }
}

}  // namespace qw
