/*
 * KNKRFT turns each wall's three axial-flow values (nx0, nxl2, nxl) and three shear-flow values
 * (t0, tl2, tl) into three equivalent nodal forces in each of X, Y and Z. It uses weights (4, 2,
 * -1), (2, 16, 2) and (-1, 2, 4) over 30, sums the forces over all walls, and prints them to the
 * section report.
 */
#include "boxbeam/box_nodal_forces.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "boxbeam/box_data.hpp"
#include "boxbeam/box_format.hpp"
#include "boxbeam/box_report.hpp"
#include "core/array_view.hpp"

namespace qw {

using box::ReportBlock;

void KNKRFT(const Int* n_) {
  namespace bd = boxdata;
  using namespace bd::wand;
  using namespace bd::kraft;
  // A negative count is treated as 0, and at least one row is stored so that the view always has
  // storage.
  const Int n = std::max<Int>(*n_, 0);

  std::vector<Real> store(static_cast<std::size_t>(std::max<Int>(n, 1)) * 9);
  View<Real, 3> pknt(store.data(), std::max<Int>(n, 1), 3, 3);
  Real spx = 0.0, spy = 0.0, spz = 0.0;

  for (Int k = 1; k <= n; ++k) {
    const Real ay = (yklk(k) - yk0(k)) / 30.0;
    const Real az = (zklk(k) - zk0(k)) / 30.0;
    // a is the wall length divided by 30. For a wall 30 long with all axial flows equal to 1, the
    // three axial forces are 5, 20 and 5, summing to 30, which is flow times length.
    const Real a = std::sqrt(az * az + ay * ay);
    const Real h[3] = {2.0 * tl2(k) + 4.0 * t0(k) - tl(k), 2.0 * tl(k) + 16.0 * tl2(k) + 2.0 * t0(k),
                       4.0 * tl(k) + 2.0 * tl2(k) - t0(k)};
    pknt(k, 1, 1) = (2.0 * nxl2(k) + 4.0 * nx0(k) - nxl(k)) * a;
    pknt(k, 2, 1) = (2.0 * nxl(k) + 16.0 * nxl2(k) + 2.0 * nx0(k)) * a;
    pknt(k, 3, 1) = (4.0 * nxl(k) + 2.0 * nxl2(k) - nx0(k)) * a;
    for (Int j = 1; j <= 3; ++j) {
      // The shear force acts along the wall, so each weighted flow is split by the wall's y and z
      // components.
      pknt(k, j, 2) = h[j - 1] * ay;
      pknt(k, j, 3) = h[j - 1] * az;
      spx += pknt(k, j, 1);
      spy += pknt(k, j, 2);
      spz += pknt(k, j, 3);
    }
  }

  std::ostream* os = box::section_report();
  // Without a report stream the forces and sums are discarded, since they are only printed.
  if (!os) return;
  // The totals SPX, SPY and SPZ are printed only in the extended report.
  if (bd::steuer::exdru != 0) {
    ReportBlock(os).text("1").nl(4).t(11).text("SPX = ").d(spx, 16, 9).nl().t(11).text("SPY = ").d(spy, 16, 9)
        .nl().t(11).text("SPZ = ").d(spz, 16, 9);
  }
  static const char* const letters[3] = {"X", "Y", "Z"};
  for (Int d = 1; d <= 3; ++d) {
    const std::string dir = std::to_string(d);
    ReportBlock(os).nl(4);
    ReportBlock(os).text("0").t(6).text(std::string("AEQUIVALENTE KNOTENKRAEFTE IN  ") + letters[d - 1] + "-RICHTUNG")
        .nl(3).t(4).text("WAND NR.").t(16).text("IG1").t(27).text("PKNT(I,1," + dir + ")").t(48)
        .text("PKNT(I,2," + dir + ")").t(69).text("PKNT(I,3," + dir + ")").t(87).text("IG2");
    for (Int k = 1; k <= n; ++k) {
      ReportBlock row(os);
      row.text(" ").i(k, 6).i(ig1(k), 10).x(6);
      for (Int j = 1; j <= 3; ++j) row.d(pknt(k, j, d), 16, 9).x(5);
      // IG2 is printed in 2 columns, so a flange number above 99 shows as asterisks.
      row.i(ig2(k), 2);
    }
  }
}

}  // namespace qw
