/*
 * Computes the per-wall terms of the shear-flow analysis and the flows that result from it.
 * axial_flows_and_strains spreads the axial force and bending moments linearly over the principal
 * coordinates of the flanges and wall ends. wall_terms fills the per-wall integrals, the principal
 * shear forces, the torque row's coefficients and rmx, all of which the load cases need.
 * shear_flows_and_strains turns the solved start flows t0 into mid and end flows using those same
 * integrals.
 */
#include "boxbeam/box_section_flows.hpp"

#include <cmath>

#include "boxbeam/box_data.hpp"
#include "boxbeam/box_format.hpp"
#include "boxbeam/box_report.hpp"
#include "boxbeam/box_section_blocks.hpp"

namespace qw::box {

namespace bd = boxdata;

void axial_flows_and_strains(SectionCall& call) {
  using namespace bd::quer;
  using bd::gurt::yi, bd::gurt::zi, bd::gurt::bi;
  using bd::wand::yk0, bd::wand::zk0, bd::wand::yklk, bd::wand::zklk, bd::wand::bk;
  const Real sa = call.sa, ca = call.ca, qx = call.qx;
  if (call.druck)
    ReportBlock(section_report()).text("0").text(" GURT").t(10).text("LAENGSKRAFT (K)").t(38).text("DEHNUNG").nl()
        .t(15).text("N(I)").t(39).text("EPS(I)").nl();
  // Moves the moments from the reference origin to the stiffness centre, where the axial force
  // acts; for example, my = 0, qx = 100 and zs = 0.2 give mys = -20.
  const Real mys = call.my - qx * zs, mzs = call.mz + qx * ys;
  trace("H1, MY, ZS, QX", {mys, call.my, zs, qx});
  trace("H2, MZ ,YS ,QX", {mzs, call.mz, ys, qx});
  trace("H3", {call.degrees});
  trace("");
  // Rotated into the principal axes, each moment bends about its own axis with a curvature equal
  // to the moment over its principal stiffness.
  const Real my_p = sa * mzs + ca * mys, mz_p = ca * mzs - sa * mys;
  const Real eps0 = qx / bx, kappa_y = my_p / dyyste, kappa_z = -mz_p / dzzste;
  auto axial_flow = [&](Real y, Real z, Real stiffness) {
    return (kappa_z * call.ystar(y, z) + kappa_y * call.zstar(y, z) + eps0) * stiffness;
  };
  for (Int i = 1; i <= call.ig; ++i) {
    const Real n = axial_flow(yi(i), zi(i), bi(i));
    bd::epigam::epigu(i) = bi(i) != 0.0 ? n / bi(i) : 0.0;
    if (call.druck)
      ReportBlock(section_report()).text(" ").i(i, 4).x(3).d(n, 16, 9).x(8).d(bd::epigam::epigu(i), 16, 9);
  }
  trace("H1, MY, ZS, QX", {qx / bx, my_p, zs, qx});
  trace("H2, MZ ,YS ,QX", {my_p / dyyste, mz_p, ys, qx});
  trace("H3", {-mz_p / dzzste});
  trace("");
  static const char* const titles[6] = {"NK(0)", "NK(LK/2)", "NK(LK)", "EPSK(0)", "EPSK(LK/2)", "EPSK(LK)"};
  if (call.druck)
    write_flow_heading("L A E N G S K R A F T F L U E S S E    ", "D   E   H   N   U   N   G   E   N", titles);
  for (Int k = 1; k <= call.kw; ++k) {
    using namespace bd::kraft;
    using bd::epigam::epi;
    nx0(k) = axial_flow(yk0(k), zk0(k), bk(k));
    // The flow is linear along the wall, so the midpoint value equals the mean of the two end
    // values.
    nxl2(k) = axial_flow(0.5 * (yk0(k) + yklk(k)), 0.5 * (zk0(k) + zklk(k)), bk(k));
    nxl(k) = axial_flow(yklk(k), zklk(k), bk(k));
    const bool stiff = std::abs(bk(k)) >= 1e-9;
    epi(k, 1) = stiff ? nx0(k) / bk(k) : 0.0;
    epi(k, 2) = stiff ? nxl2(k) / bk(k) : 0.0;
    epi(k, 3) = stiff ? nxl(k) / bk(k) : 0.0;
    if (call.druck) write_flow_row(k, nx0(k), nxl2(k), nxl(k), epi(k, 1), epi(k, 2), epi(k, 3));
  }
}

void wall_terms(SectionCall& call) {
  using namespace bd::quer;
  using bd::wand::yk0, bd::wand::zk0, bd::wand::yklk, bd::wand::zklk, bd::wand::bk, bd::wand::gk;
  const Real sa = call.sa, ca = call.ca;
  call.qy_p = sa * call.qz + ca * call.qy;
  call.qz_p = ca * call.qz - sa * call.qy;
  if (call.exdru)
    ReportBlock(section_report()).text("0").t(5).text("WAND").t(16).text("SSTYK").t(34).text("SSTZK").t(52)
        .text("DSIYK").t(70).text("DSIZK").nl();
  call.rmx = 0.0;
  for (Int k = 1; k <= call.kw; ++k) {
    const Real len = call.lk(k);
    // a and b are the integrals of z - zs and y - ys over the wall (skyk and skzk hold the
    // integrals of z and y); they are rotated here into the integrals of z* and y*.
    Real a = call.skyk(k) - zs * len, b = call.skzk(k) - ys * len;
    Real& sstyk = call.sstyk(k);
    Real& sstzk = call.sstzk(k);
    sstyk = ca * a - sa * b;
    sstzk = sa * a + ca * b;
    // The change of shear flow over the whole wall under a unit principal shear is minus the
    // wall's stiffness times its z* (or y*) integral, divided by the principal stiffness.
    call.deltyk(k) = -sstyk * (bk(k) / dyyste);
    call.deltzk(k) = -sstzk * (bk(k) / dzzste);
    trace_wall(k);
    trace("SSTYK", {sstyk});
    trace("SSTZK", {sstzk});
    trace("DYYSTE", {dyyste});
    trace("DZZSTE", {dzzste});
    trace("DELTYK", {call.deltyk(k)});
    trace("DELTZK", {call.deltzk(k)});
    trace("");
    // Along a straight wall, the double integral of z* is L^2/2 times z* at the point one third of
    // the way from the start, which gives (2 zk0 + zklk)/3.
    a = (zklk(k) + 2.0 * zk0(k)) / 3.0 - zs;
    b = (yklk(k) + 2.0 * yk0(k)) / 3.0 - ys;
    const Real h = len * len / 2.0;
    Real& dsiyk = call.dsiyk(k);
    Real& dsizk = call.dsizk(k);
    dsiyk = h * (ca * a - sa * b);
    dsizk = h * (sa * a + ca * b);
    // The integral over the first half is L/2 times the mean of z* there, (3 zk0 + zklk)/4 - zs,
    // which gives the factor L/8.
    a = zklk(k) + 3.0 * zk0(k) - 4.0 * zs;
    b = yklk(k) + 3.0 * yk0(k) - 4.0 * ys;
    call.fstsym(k) = (ca * a - sa * b) * len / 8.0;
    call.fstszm(k) = (ca * b + sa * a) * len / 8.0;
    Real& ruk = call.ruk(k);
    // Takes the cross product of the start point's offset from the stiffness centre and the wall
    // vector. For example, with the centre at (0, 0), a wall from (1, 0) to (1, 2) gives 2, twice
    // the triangle's area.
    ruk = (zklk(k) - zk0(k)) * (yk0(k) - ys) - (yklk(k) - yk0(k)) * (zk0(k) - zs);
    call.truyk(k) = dsiyk * ruk / len;
    call.truzk(k) = dsizk * ruk / len;
    // Only cell walls use these, and a cell wall has gk > 0.
    const Real stiffness_ratio = gk(k) != 0.0 ? bk(k) / gk(k) : 0.0;
    call.ddqyk(k) = dsiyk * stiffness_ratio / dyyste;
    call.ddqzk(k) = dsizk * stiffness_ratio / dzzste;
    if (call.exdru)
      ReportBlock(section_report()).text(" ").i(k, 6).d(sstyk, 18, 9).d(sstzk, 18, 9).d(dsiyk, 18, 9)
          .d(dsizk, 18, 9);
    // A constant start flow on this wall gives a torque of ruk times that flow about the stiffness
    // centre, so ruk is its coefficient in the torque row.
    call.sys.c(call.row_m, k) = ruk;
    call.rmx += (call.truzk(k) * call.qy_p / dzzste + call.truyk(k) * call.qz_p / dyyste) * bk(k);
  }
}

void shear_flows_and_strains(SectionCall& call) {
  using bd::wand::bk, bd::wand::gk;
  using namespace bd::kraft;
  using bd::epigam::gam;
  static const char* const titles[6] = {"TK(0)", "TK(LK/2)", "TK(LK)", "GAMK(0)", "GAMK(LK/2)", "GAMK(LK)"};
  if (call.druck)
    write_flow_heading("S  C  H  U  B  F  L  U  E  S  S  E    ", "S C H U B V E R Z E R R U N G E N", titles);
  const Real fy = call.fy, fz = call.fz;
  for (Int k = 1; k <= call.kw; ++k) {
    // The mid and end flows subtract, from the start flow, the flow change over the first half and
    // over the whole wall. fy and fz, set by solve_actual_loads, are the principal shears over the
    // principal stiffnesses.
    tl2(k) = t0(k) - (call.fstszm(k) * fy + call.fstsym(k) * fz) * bk(k);
    tl(k) = t0(k) - (call.sstzk(k) * fy + call.sstyk(k) * fz) * bk(k);
    const bool soft = gk(k) == 0.0;
    gam(k, 1) = soft ? 0.0 : t0(k) / gk(k);
    gam(k, 2) = soft ? 0.0 : tl2(k) / gk(k);
    gam(k, 3) = soft ? 0.0 : tl(k) / gk(k);
    if (call.druck) write_flow_row(k, t0(k), tl2(k), tl(k), gam(k, 1), gam(k, 2), gam(k, 3));
    trace_wall(k);
    trace("T0", {t0(k)});
    trace("TL2", {tl2(k)});
    trace("TL", {tl(k)});
    trace("GK", {gk(k)});
    trace("ZWA", {gam(k, 1)});
    trace("ZWB", {gam(k, 2)});
    trace("ZWC", {gam(k, 3)});
    trace("");
  }
  // t0(kw + 1) holds the twist rate, which is solved for a closed section only.
  if (call.closed() && call.druck)
    ReportBlock(section_report()).nl(3).text("0").t(21).text("SPEZIFISCHE VERDREHUNG THETA = ")
        .d(t0(call.kw + 1), 16, 9).x(2).text("(1/L)");
}

}  // namespace qw::box
