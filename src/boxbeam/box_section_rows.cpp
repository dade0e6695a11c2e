/*
 * Builds the coefficient rows of the shear-flow system in `call.sys.c` that all load cases share,
 * one column per wall. The flange rows 1..ig take -1 or +1 for each wall by whether the flange is
 * the wall's first or second end. The cell rows ig+1..ig+az walk each circuit's flanges in pairs
 * and sum the signed enclosed-area terms into `zfa`. The cell rows and the torque row are each
 * divided by their largest absolute coefficient, and that factor is kept in `cell_scale` or
 * `scale_m`.
 */
#include "boxbeam/box_section_rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "boxbeam/box_circuit.hpp"
#include "boxbeam/box_data.hpp"
#include "boxbeam/box_format.hpp"
#include "boxbeam/box_report.hpp"
#include "core/abort.hpp"
#include "core/array_view.hpp"

namespace qw::box {

namespace bd = boxdata;

void scale_torque_row(SectionCall& call) {
  MatView<Real>& c = call.sys.c;
  const Int row_m = call.row_m;
  Real largest = 0.0;
  // The torque row is scanned over all kw wall columns; for coefficients 0.5, -4 and 2 the largest
  // is 4, so the row becomes 0.125, -1 and 0.5.
  for (Int k = 1; k <= call.kw; ++k) largest = std::max(largest, std::abs(c(row_m, k)));
  // An all-zero row keeps factor 1, so there is no division by zero.
  call.scale_m = largest != 0.0 ? 1.0 / largest : 1.0;
  for (Int k = 1; k <= call.kw; ++k) c(row_m, k) *= call.scale_m;
}

void flange_rows(SectionCall& call) {
  using bd::wand::ig1, bd::wand::ig2;
  MatView<Real>& c = call.sys.c;
  for (Int i = 1; i <= call.ig; ++i) {
    for (Int k = 1; k <= call.kw; ++k) {
      // The else-if means a wall whose two ends name the same flange gets only the -1 entry and
      // goes only into `starting`.
      if (ig1(k) == i) {
        c(i, k) = -1.0;
        call.starting[static_cast<std::size_t>(i)].push_back(k);
      } else if (ig2(k) == i) {
        c(i, k) = 1.0;
        call.ending[static_cast<std::size_t>(i)].push_back(k);
      }
    }
  }
}

void cell_rows(SectionCall& call) {
  using bd::wand::gk;
  MatView<Real>& c = call.sys.c;
  const Int kw = call.kw;
  for (Int cl = 1; cl <= call.az; ++cl) {
    const Int r = call.ig + cl;
    const Int n = bd::zelle::iak(cl);
    Real& zfa = call.zfa(cl);
    zfa = 0.0;
    for (Int j = 1; j <= n; ++j) {
      const Int fa = bd::zelle::ia(j, cl);
      // After the last flange the walk returns to the first, which closes the circuit; with n = 3
      // the pairs are (1,2), (2,3) and (3,1).
      const Int fb = bd::zelle::ia(j == n ? 1 : j + 1, cl);
      const Int wall = circuit_wall(fa, fb);
      // A zero from `circuit_wall` means no wall joins the pair; the report is written only when
      // `druck` is set, but the reports are flushed and Abort is thrown in either case.
      if (wall == 0) {
        if (call.druck)
          ReportBlock(section_report()).text("0").text("   F E H L E R M E L D U N G:").nl(2).x(5).text("IN ZELLE")
              .i(cl, 4).text("  WURDE DIE WAND ZWISCHEN DEN GURTEN").i(fa, 4).text("  UND").i(fb, 4)
              .text("  NICHT DEFINIERT !!");
        flush_reports();
        throw Abort("IN ZELLE " + std::to_string(cl) + " WURDE DIE WAND ZWISCHEN DEN GURTEN " +
                    std::to_string(fa) + " UND " + std::to_string(fb) + " NICHT DEFINIERT !!");
      }
      const Int k = std::abs(wall);
      // A negative wall number means the wall runs against the circuit, so its flexibility term
      // and its area term both enter negated.
      const Real sense = wall > 0 ? 1.0 : -1.0;  // along or against the circuit
      c(r, k) = sense * call.lk(k) / gk(k);
      zfa += sense * call.ruk(k);
      (wall > 0 ? call.along : call.against)[static_cast<std::size_t>(cl)].push_back(k);
    }
    Real big = 0.0;
    for (Int k = 1; k <= kw; ++k) big = std::max(big, std::abs(c(r, k)));
    // The factor is stored per cell.
    call.cell_scale(cl) = big != 0.0 ? 1.0 / big : 1.0;
    for (Int k = 1; k <= kw; ++k) c(r, k) *= call.cell_scale(cl);
  }
}

}  // namespace qw::box
