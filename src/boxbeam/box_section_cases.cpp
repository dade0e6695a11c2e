/*
 * Solves three load cases on the shared shear-flow system. A unit shear along z* and one along y*
 * give the shear centre; the actual loads give the start flows and the twist rate; a unit torque
 * gives the torsional stiffness. Each case writes only its right-hand-side and twist columns into
 * coefficients laid out by earlier steps, prints the system with write_system and solves it with
 * solve_system.
 */
#include "boxbeam/box_section_cases.hpp"

#include <cstddef>

#include "boxbeam/box_data.hpp"
#include "boxbeam/box_format.hpp"
#include "boxbeam/box_report.hpp"
#include "boxbeam/box_section_system.hpp"
#include "core/array_view.hpp"

namespace qw::box {

namespace bd = boxdata;

void shear_centre(SectionCall& call) {
  using namespace bd::quer;
  using bd::gurt::yi, bd::gurt::zi, bd::gurt::bi;
  using bd::wand::bk;
  using bd::kraft::t0;
  MatView<Real>& c = call.sys.c;
  const Int ig = call.ig, kw = call.kw, az = call.az;
  // Pass 1 is a unit shear along z* (the deltyk and dyyste terms), and pass 2 is a unit shear
  // along y*. Column kw + 1 holds the right-hand side here, so the twist rate is left out and held
  // at zero.
  for (Int unit = 1; unit <= 2; ++unit) {
    for (Int i = 1; i <= ig; ++i) {
      const auto& end_i = call.ending[static_cast<std::size_t>(i)];
      c(i, kw + 1) = unit == 1 ? sum_over(end_i, call.deltyk) - bi(i) * call.zstar(yi(i), zi(i)) / dyyste
                               : sum_over(end_i, call.deltzk) - bi(i) * call.ystar(yi(i), zi(i)) / dzzste;
    }
    for (Int cl = 1; cl <= az; ++cl) {
      Table<Real>& ddq = unit == 1 ? call.ddqyk : call.ddqzk;
      const auto ucl = static_cast<std::size_t>(cl);
      c(ig + cl, kw + 1) = (sum_over(call.against[ucl], ddq) - sum_over(call.along[ucl], ddq)) * call.cell_scale(cl);
    }
    // Only the flange and cell rows enter, not the torque row. t0 serves as scratch space and is
    // later overwritten by the actual loads.
    write_system(call, ig + az, kw, kw + 1);
    solve_system(call, kw, kw + 1, t0.data());
    // The moment of the resulting flows about the stiffness centre places the shear centre. Pass 2
    // takes the opposite sign because a y* force at offset z* turns the other way.
    Real s = 0.0;
    for (Int k = 1; k <= kw; ++k)
      s += unit == 1 ? t0(k) * call.ruk(k) - call.truyk(k) * bk(k) / dyyste
                     : call.truzk(k) * bk(k) / dzzste - t0(k) * call.ruk(k);
    (unit == 1 ? ymst : zmst) = s;
  }
  const Real sa = call.sa, ca = call.ca;
  // Converts from principal coordinates back to the reference system, the inverse of ystar/zstar.
  // For example, alpha = 90 degrees, ymst = 2 and zmst = 3 give ymstac = ys - 3 and zmstac = zs +
  // 2.
  ymstac = ys + ca * ymst - sa * zmst;
  zmstac = zs + sa * ymst + ca * zmst;
  if (call.druck) {
    ReportBlock(section_report()).nl(3).t(54).text("BEZOGEN AUF").t(91).text("BEZOGEN AUF").nl().t(48)
        .text("STEIFIGKEITSMITTELPUNKT").t(93).text("BEZUGSSYSTEM");
    ReportBlock(section_report()).nl().t(9).text("KOORDINATEN DES SCHUBMITTELPUNKTS:   YM* = ").d(ymst, 16, 9).x(2)
        .text("(L)").x(11).text("YM = ").d(ymstac, 16, 9).x(2).text("(L)").nl().t(46).text("ZM* = ")
        .d(zmst, 16, 9).x(2).text("(L)").x(11).text("ZM = ").d(zmstac, 16, 9).x(2).text("(L)").nl(2);
  }
}

void solve_actual_loads(SectionCall& call) {
  using namespace bd::quer;
  using bd::gurt::yi, bd::gurt::zi, bd::gurt::bi;
  MatView<Real>& c = call.sys.c;
  const Int ig = call.ig, kw = call.kw, az = call.az, row_m = call.row_m;
  const Real qy_p = call.qy_p, qz_p = call.qz_p;
  // For example, mx = 0 with qz = 10 acting at ymstac = 0.5 gives mxm = -5.
  const Real mxm = call.mx - ymstac * call.qz + zmstac * call.qy;  // torque about the shear centre
  const Real fz = call.fz = qz_p / dyyste, fy = call.fy = qy_p / dzzste;
  for (Int i = 1; i <= ig; ++i) {
    const auto& end_i = call.ending[static_cast<std::size_t>(i)];
    c(i, kw + 2) = qy_p * sum_over(end_i, call.deltzk) + qz_p * sum_over(end_i, call.deltyk) -
                   bi(i) * fz * call.zstar(yi(i), zi(i)) - bi(i) * fy * call.ystar(yi(i), zi(i));
    c(i, kw + 1) = 0.0;
  }
  for (Int cl = 1; cl <= az; ++cl) {
    const auto ucl = static_cast<std::size_t>(cl);
    const auto& along = call.along[ucl];
    const auto& against = call.against[ucl];
    c(ig + cl, kw + 2) = ((sum_over(against, call.ddqyk) - sum_over(along, call.ddqyk)) * qz_p -
                          (sum_over(along, call.ddqzk) - sum_over(against, call.ddqzk)) * qy_p) *
                         call.cell_scale(cl);
    // The twist rate enters each cell's compatibility row through the cell's doubled area, scaled
    // like the rest of that row.
    c(ig + cl, kw + 1) = -call.zfa(cl) * call.cell_scale(cl);
  }
  // The torque row's right-hand side gathers the torque about the shear centre, the moment rmx of
  // the flow variation and the principal shears times the shear-centre offsets, all scaled like
  // the row's coefficients.
  c(row_m, kw + 2) = (zmst * qy_p - mxm - call.rmx - ymst * qz_p) * call.scale_m;
  c(row_m, kw + 1) = 0.0;
  // The full system is written even for an open section, whose solve below uses only the first kw
  // unknowns.
  write_system(call, ig + az + 1, kw + 1, kw + 2);
  // Without a cell the section has no torsional stiffness: its flows carry
  // the shear forces through the shear centre and leave the torque about it.
  mxrest = call.closed() ? 0.0 : mxm;
  if (call.closed()) {
    solve_system(call, kw + 1, kw + 2, bd::kraft::t0.data());
    return;
  }
  if (call.druck)
    ReportBlock(section_report()).text("0").text("DRILLWINKEL KANN NICHT BERECHNET WERDEN, DA OFFENES")
        .text(" PROFIL \"KEINE\" DRILLSTEIFIGKEIT BESITZT.");
  // No twist rate: the flows alone from the flange rows, the torque row unused.
  solve_system(call, kw, kw + 2, bd::kraft::t0.data());
}

void torsional_stiffness(SectionCall& call) {
  using bd::quer::dt;
  MatView<Real>& c = call.sys.c;
  const Int ig = call.ig, kw = call.kw, az = call.az, row_m = call.row_m;
  dt = 0.0;
  if (!call.closed()) return;
  for (Int i = 1; i <= ig; ++i) c(i, kw + 1) = c(i, kw + 2) = 0.0;
  for (Int cl = 1; cl <= az; ++cl) {
    c(ig + cl, kw + 1) = -call.cell_scale(cl) * call.zfa(cl);
    c(ig + cl, kw + 2) = 0.0;
  }
  c(row_m, kw + 1) = 0.0;
  // With every other load term zero, a right-hand side of -scale_m makes the torque row a unit
  // torque about the shear centre, as mxm = 1 would in solve_actual_loads.
  c(row_m, kw + 2) = -call.scale_m;
  write_system(call, ig + az + 1, kw + 1, kw + 2);
  Table<Real> unit_flows(kw + 1);
  solve_system(call, kw + 1, kw + 2, unit_flows.data());
  // Under a unit torque the twist rate is 1/DT; for example, a twist rate of 0.002 gives DT = 500.
  dt = 1.0 / unit_flows(kw + 1);
}

}  // namespace qw::box
