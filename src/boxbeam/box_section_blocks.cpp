/*
 * Writes the fixed-layout blocks that the section analysis puts in the cross-section report: the
 * input echo, the load block, the stiffness and polar-moment lines, and the heading and rows of
 * the flow tables. Each writes to the stream from section_report. write_input_echo and write_loads
 * return at once when that stream is null. The other writers build their block on whatever it
 * returns, and the analysis calls them only under its report switch.
 */
#include "boxbeam/box_section_blocks.hpp"

#include <algorithm>
#include <string>

#include "boxbeam/box_data.hpp"
#include "boxbeam/box_format.hpp"
#include "boxbeam/box_report.hpp"

namespace qw::box {

namespace bd = boxdata;

namespace {
std::ostream* report() { return section_report(); }
}  // namespace

void write_input_echo() {
  std::ostream* os = report();
  if (!os) return;
  // The counts come straight from the records, so the echo lists exactly the flanges, walls and
  // cells that the analysis goes on to use.
  const Int ig = bd::gurt::ig, kw = bd::wand::kw, az = bd::zelle::az;
  ReportBlock(os).nl(3).text(" ").text("GURTPARAMETER").nl().text(" ").text("=============").nl(2).text(" ")
      .text("NR").x(9).text("YI ").x(9).text("ZI ").x(9).text("BI ").x(9).text("MYI");
  for (Int i = 1; i <= ig; ++i) {
    using namespace bd::gurt;
    ReportBlock(os).i(i, 3).f(yi(i), 12, 3).f(zi(i), 12, 3).e(bi(i), 12, 3).e(myi(i), 12, 3);
  }
  ReportBlock(os).nl(3).text(" ").text("WANDPARAMETER").nl().text(" ").text("=============").nl(2).text(" ")
      .text("NR").x(5).text("IG1").x(5).text("IG2").x(5).text("TYPE").x(4).text("MAT").x(9).text("YK1").x(9)
      .text("ZK1").x(9).text("YK2").x(9).text("ZK2").x(9).text("BK ").x(9).text("GK ").x(9).text("RHO");
  for (Int k = 1; k <= kw; ++k) {
    using namespace bd::wand;
    ReportBlock(os).i(k, 3).i(ig1(k), 8).i(ig2(k), 8).i(it(k), 8).i(k, 8).f(yk0(k), 12, 3).f(zk0(k), 12, 3)
        .f(yklk(k), 12, 3).f(zklk(k), 12, 3).e(bk(k), 12, 3).e(gk(k), 12, 3).e(rhok(k), 12, 3);
  }
  ReportBlock(os).nl(3).text(" ").text("ZELLENPARAMETER").nl().text(" ").text("===============").nl(2).text(" ")
      .text("NR").x(5).text("IG1").x(5).text("IG2").x(5).text("IG3").x(5).text("IG4");
  // Column c of ia holds the flanges of cell c. Each row shows up to four of them; for example, a
  // capacity of 3 gives three entries under the four-column heading.
  const Int listed = std::min<Int>(4, bd::zelle::ia.extent(0));  // a flange capacity below 4 lists fewer
  for (Int c = 1; c <= az; ++c) {
    ReportBlock row(os);
    row.i(c, 3);
    for (Int j = 1; j <= listed; ++j) row.i(bd::zelle::ia(j, c), 8);
  }
}

void write_loads(Real qx, Real qy, Real qz, Real mx, Real my, Real mz) {
  std::ostream* os = report();
  if (!os) return;
  // The title is split over two literals that print as one. The loads are still those about the
  // reference origin, before any shift to the stiffness or shear centre.
  ReportBlock(os).nl(2).x(5).text("KRAEFTE UND MOMENTE BEZOGEN AUF QUERSCHNITTSKO").text("ORDINATEN:").nl().x(3)
      .text("QX = ").d(qx, 16, 9).x(5).text("QY = ").d(qy, 16, 9).x(5).text("QZ = ").d(qz, 16, 9).nl().x(3)
      .text("MX = ").d(mx, 16, 9).x(5).text("MY = ").d(my, 16, 9).x(5).text("MZ = ").d(mz, 16, 9).nl(3);
  ReportBlock(os).text("+").t(21).text("Q U E R S C H N I T T S G R O E S S E N").nl().t(21)
      .text(std::string(39, '-')).nl(2);
}

void write_stiffness_moments(const char* title, Real dyy, Real dzy, Real dzz) {
  ReportBlock(report()).t(14).text(title).text("DYY = ").d(dyy, 16, 9).x(2).text("(K * L**2)").nl().t(46)
      .text("DZY = ").d(dzy, 16, 9).x(2).text("(K * L**2)").nl().t(46).text("DZZ = ").d(dzz, 16, 9).x(2)
      .text("(K * L**2)").nl(2);
}

void write_polar_moment(const char* about, Real itt) {
  ReportBlock(report()).nl().t(11).text("MASSENTRAEGHEITSMOMENT UM LAENGSACHSE:").x(5).text(about).nl().t(46)
      .text("IT  =").d(itt, 16, 9).x(2).text("(M*L)").nl(2);
}

void write_flow_heading(const char* flows, const char* strains, const char* const titles[6]) {
  ReportBlock(report()).nl(3).text("  WAND").t(14).text(flows).text("(K/L)").t(81).text(strains).nl().t(17)
      .text(titles[0]).t(33).text(titles[1]).t(54).text(titles[2]).t(77).text(titles[3]).t(94).text(titles[4])
      .t(114).text(titles[5]).nl();
}

void write_flow_row(Int k, Real a0, Real a1, Real a2, Real b0, Real b1, Real b2) {
  // The eight blanks after the third flow separate the three flow columns from the three strain
  // columns.
  ReportBlock(report()).text(" ").i(k, 4).x(3).d(a0, 16, 9).x(3).d(a1, 16, 9).x(3).d(a2, 16, 9).x(5).x(3)
      .d(b0, 16, 9).x(3).d(b1, 16, 9).x(3).d(b2, 16, 9);
}

}  // namespace qw::box
