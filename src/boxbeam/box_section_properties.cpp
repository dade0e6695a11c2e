/*
 * Derives the section properties that the later steps build on. stiffness_and_mass_centres zeroes
 * the totals in boxdata::quer and sums stiffness and mass over flanges and straight walls to find
 * the stiffness and mass centres. second_moments adds to those same totals, so it must follow.
 * principal_axes rotates the stiffness moments into principal axes and refuses a flat section.
 * mass_moments_about_shear_centre moves the mass moments to the shear centre and needs
 * shear_centre to have run first.
 */
#include "boxbeam/box_section_properties.hpp"

#include <cmath>
#include <string>

#include "boxbeam/box_check.hpp"
#include "boxbeam/box_data.hpp"
#include "boxbeam/box_format.hpp"
#include "boxbeam/box_report.hpp"
#include "boxbeam/box_section_blocks.hpp"

namespace qw::box {

namespace bd = boxdata;

namespace {
// The reports turn the principal angle into degrees with pi to ten digits;
// the trace prints that angle to 17 digits, which the exact pi would change.
constexpr Real kReportPi = 3.141592654;
// A principal bending stiffness below this share of their sum is rounding of 0.
constexpr Real kFlat = 1e-12;
}  // namespace

void stiffness_and_mass_centres(SectionCall& call) {
  using namespace bd::quer;
  using bd::gurt::yi, bd::gurt::zi, bd::gurt::bi, bd::gurt::myi;
  using bd::wand::yk0, bd::wand::zk0, bd::wand::yklk, bd::wand::zklk, bd::wand::bk, bd::wand::rhok;
  Real& sy = call.sy;
  Real& sz = call.sz;
  // The totals that second_moments later adds to start at 0 only through this zeroing, so each
  // analysis starts afresh.
  bx = m = yt = zt = dyy = dzy = dzz = itt = 0.0;
  sy = sz = call.iyyd = call.izyd = call.izzd = 0.0;
  for (Int i = 1; i <= call.ig; ++i) {
    bx += bi(i);
    // sy and sz are first moments weighted by z and y. For example, stiffnesses 1 at z = 0 and 3
    // at z = 4 give sy = 12, bx = 4 and zs = 3.
    sy += bi(i) * zi(i);
    sz += bi(i) * yi(i);
    m += myi(i);
    yt += myi(i) * yi(i);
    zt += myi(i) * zi(i);
  }
  for (Int k = 1; k <= call.kw; ++k) {
    const Real dy = yklk(k) - yk0(k), dz = zklk(k) - zk0(k);
    Real& lk = call.lk(k);
    // Walls are straight, so their ends fix the length. bk and rhok are per unit length and are
    // multiplied by lk.
    lk = std::sqrt(dz * dz + dy * dy);
    bx += bk(k) * lk;
    m += rhok(k) * lk;
    // skyk is the integral of z over the wall (midpoint z times length); skzk is the same integral
    // for y.
    call.skyk(k) = 0.5 * (zk0(k) + zklk(k)) * lk;
    call.skzk(k) = lk * 0.5 * (yk0(k) + yklk(k));
    sy += bk(k) * call.skyk(k);
    sz += bk(k) * call.skzk(k);
    yt += rhok(k) * call.skzk(k);
    zt += rhok(k) * call.skyk(k);
  }
  ys = sz / bx;
  zs = sy / bx;
  yt /= m;
  zt /= m;
  if (call.exdru) {
    ReportBlock(section_report()).text("0").t(21).text("DEHNSTEIFIGKEIT DES TRAEGERS = ").d(bx, 16, 9).x(2)
        .text("(K)").nl().t(8).text("GESAMTMASSE PRO EINHEIT DER TRAEGERLAENGE = ").d(m, 16, 9).x(2).text("(M/L)")
        .nl(2).t(3).text("KOORDINATEN DES STEIFIGKEITSMITTEL").text("PUNKTS:   YS = ").d(ys, 16, 9).x(2)
        .text("(L)").nl().t(47).text("ZS = ").d(zs, 16, 9).x(2).text("(L)").nl(2).t(15)
        .text("KOORDINATEN DES SCHWERPUNKTS:   YT = ").d(yt, 16, 9).x(2).text("(L)").nl().t(47).text("ZT = ")
        .d(zt, 16, 9).x(2).text("(L)").nl(3);
  }
}

void second_moments(SectionCall& call) {
  using namespace bd::quer;
  using bd::gurt::yi, bd::gurt::zi, bd::gurt::bi, bd::gurt::myi;
  using bd::wand::yk0, bd::wand::zk0, bd::wand::yklk, bd::wand::zklk, bd::wand::bk, bd::wand::rhok;
  Real& iyyd = call.iyyd;
  Real& izyd = call.izyd;
  Real& izzd = call.izzd;
  for (Int i = 1; i <= call.ig; ++i) {
    // The stiffness and mass moments here are taken about the stiffness centre, not the mass
    // centre; only itt is taken about the mass centre.
    const Real a = zi(i) - zs, b = yi(i) - ys;
    dyy += bi(i) * a * a;
    dzy += bi(i) * a * b;
    dzz += bi(i) * b * b;
    iyyd += myi(i) * a * a;
    izyd += myi(i) * a * b;
    izzd += myi(i) * b * b;
    itt += ((yi(i) - yt) * (yi(i) - yt) + (zi(i) - zt) * (zi(i) - zt)) * myi(i);
  }
  for (Int k = 1; k <= call.kw; ++k) {
    const Real dy = yklk(k) - yk0(k), dz = zklk(k) - zk0(k), len = call.lk(k);
    Real a = zk0(k) - zs, b = yk0(k) - ys;
    // With z = zk0 + dz t for t in 0..1, the integral of (z - zs)^2 is (a^2 + a dz + dz^2/3) L.
    // dzyk is the mixed form, ab + (a dy + b dz)/2 + dz dy/3.
    Real dyyk = (dz * dz / 3.0 + a * a + a * dz) * len;
    Real dzzk = (dy * dy / 3.0 + b * b + b * dy) * len;
    const Real dzyk = (dz * dy / 3.0 + a * b + (b * dz + dy * a) / 2.0) * len;
    dyy += bk(k) * dyyk;
    dzy += bk(k) * dzyk;
    dzz += bk(k) * dzzk;
    trace_wall(k);
    trace("PHIK,ZKLK,ZK0", {dz, zklk(k), zk0(k)});
    trace("LAMK,YKLK,YK0", {dy, yklk(k), yk0(k)});
    trace("SZ", {call.sz});
    trace("SY", {call.sy});
    trace("BX", {bx});
    trace("H1", {zk0(k) - zs});
    trace("H2", {yk0(k) - ys});
    trace("BI", {k <= bi.extent(0) ? bi(k) : 0.0});  // the flange numbered like the wall
    trace("BK", {bk(k)});
    trace("DYYK", {dyyk});
    trace("DZZK", {dzzk});
    trace("DZYK", {dzyk});
    trace("DYY", {dyy});
    trace("DZY", {dzy});
    trace("DZZ", {dzz});
    trace("");
    iyyd += rhok(k) * dyyk;
    izyd += rhok(k) * dzyk;
    izzd += rhok(k) * dzzk;
    trace("IYYD", {iyyd});
    trace("IZYD", {izyd});
    trace("IZZD", {izzd});
    trace("");
    // The same integrals, taken about the mass centre, give the polar mass moment.
    a = zk0(k) - zt;
    b = yk0(k) - yt;
    dyyk = (dz * dz / 3.0 + a * a + a * dz) * len;
    dzzk = (dy * dy / 3.0 + b * b + b * dy) * len;
    itt += (dzzk + dyyk) * rhok(k);
    trace("ITT", {itt});
    trace("");
  }
  if (call.druck) {
    write_stiffness_moments("STEIFIGKEITSMOMENTE 2.GRADES:   ", dyy, dzy, dzz);
    // Applies the parallel-axis shift from the stiffness centre to the reference origin, for
    // example dyy + zs^2 bx.
    write_stiffness_moments("STEIFIGKEITSMOM (BEZUGSSYSTEM): ", dyy + zs * zs * bx, dzy + ys * zs * bx,
                            dzz + ys * ys * bx);
    write_polar_moment("( BEZ. AUF SCHWERPUNKT )", itt);
    write_polar_moment("( BEZUGSSYSTEM )", itt + (yt * yt + zt * zt) * m);
  }
}

void principal_axes(SectionCall& call) {
  using namespace bd::quer;
  // h1 is the difference of the principal stiffnesses. For example, dyy = 2, dzz = 4 and dzy = 0
  // give h2 = 2, h1 = 2, dyyste = 2, dzzste = 4 and alpha = 0.
  const Real h2 = dzz - dyy;
  const Real h1 = std::sqrt(4.0 * dzy * dzy + h2 * h2);
  // atan keeps alpha within 45 degrees of y, so the sign of h2 decides which root belongs to y*.
  // For example, dyy = 4, dzz = 2 and dzy = 0 give dyyste = 4.
  if (h2 >= 0.0) {
    dyyste = (dyy + dzz - h1) / 2.0;
    dzzste = (dyy + dzz + h1) / 2.0;
  } else {
    dyyste = (dyy + dzz + h1) / 2.0;
    dzzste = (dyy + dzz - h1) / 2.0;
  }
  // The guard keeps the quotient finite. When dzy = 0 it fails only for h2 exactly 0.
  if (std::abs(h2) > 1e-30 * std::abs(dzy)) {
    alpha = 0.5 * std::atan(2.0 * dzy / h2);
  } else if (dzy == 0.0) {
    alpha = kPi / 8.0;  // every direction is principal
  } else {
    // Equal stiffnesses with a product term: the limit of the h2 >= 0 branch,
    // which keeps dyyste the smaller principal stiffness about the rotated y.
    alpha = std::copysign(kPi / 4.0, dzy);
  }
  const Real sa = call.sa = std::sin(alpha), ca = call.ca = std::cos(alpha);
  call.sin2 = sa * sa;
  call.cos2 = ca * ca;
  call.sin2a = std::sin(2.0 * alpha);
  call.cos2a = std::cos(2.0 * alpha);
  trace("H1", {h1});
  trace("H2", {h2});
  trace("DZY", {dzy});
  trace("ALPHA", {alpha});
  trace("SINA", {sa});
  trace("COSA", {ca});
  trace("");
  call.degrees = 180.0 * alpha / kReportPi;
  if (call.druck) {
    ReportBlock(section_report()).text("0").t(32).text("HAUPTACHSENWINKEL = ").d(alpha, 16, 9).x(2)
        .text("(RADIAN)").x(3).text("=").f(call.degrees, 9, 2).x(2).text("(GRAD)").nl(2).t(13)
        .text("STEIFIGKEITSMOMENTE 2.GRADES:   DYY* = ").d(dyyste, 16, 9).x(2).text("(K * L**2)").nl().t(45)
        .text("DZZ* = ").d(dzzste, 16, 9).x(2).text("(K * L**2)").nl(3);
  }
  // The axial and shear flows divide by both principal stiffnesses: a section
  // whose stiffness lies on one line (or at one point) cannot bend about it.
  const bool flat_y = dyyste <= kFlat * (dyyste + dzzste), flat_z = dzzste <= kFlat * (dyyste + dzzste);
  // This check runs after the report block, so the angle and the principal stiffnesses are written
  // before any refusal. For example, dyyste = 1e-14 against dzzste = 10 falls below 1e-12 of their
  // sum. The point case is tested first.
  if (flat_y && flat_z)
    refuse_section("its axial stiffness lies at one point: both principal bending stiffnesses DYY* and DZZ* are 0");
  if (flat_y || flat_z)
    refuse_section(std::string("its axial stiffness lies on one line: the principal bending stiffness ") +
                   (flat_y ? "DYY*" : "DZZ*") + " is 0");
}

void mass_moments_about_shear_centre(SectionCall& call) {
  using namespace bd::quer;
  const Real ca = call.ca, sa = call.sa;
  // p and q offset the stiffness centre from the mass centre, which then lies at z* = sa p - ca q
  // and y* = -(ca p + sa q) from it.
  const Real p = ys - yt, q = zs - zt;
  // The moments about the stiffness centre are rotated with cos2, sin2 and sin2a, then shifted to
  // the shear centre as I + m zmst (zmst - 2 z* of the mass centre).
  iyys = (zmst + 2.0 * q * ca - 2.0 * p * sa) * m * zmst + call.iyyd * call.cos2 + call.izzd * call.sin2 -
         call.izyd * call.sin2a;
  izys = m * (ca * (q * ymst + p * zmst) + zmst * ymst - (p * ymst - q * zmst) * sa) +
         call.sin2a * (call.iyyd - call.izzd) / 2.0 + call.izyd * call.cos2a;
  izzs = (ymst + 2.0 * p * ca + 2.0 * q * sa) * m * ymst + call.izzd * call.cos2 + call.iyyd * call.sin2 +
         call.izyd * call.sin2a;
  if (call.druck) {
    ReportBlock(section_report()).nl(2).t(19).text("MASSENTRAEGHEITSMOMENTE:").x(5).text("( BEZOGEN AUF EIN ")
        .text("ZU DEN HAUPTACHSEN").nl().t(50).text("PARALLELES SYSTEM IM SCHUB").text("MITTELPUNKT )").nl(2).t(46)
        .text("IYY =").d(iyys, 16, 9).x(2).text("(M*L)").nl().t(46).text("IZY =").d(izys, 16, 9).x(2).text("(M*L)")
        .nl().t(46).text("IZZ =").d(izzs, 16, 9).x(2).text("(M*L)").nl(2);
    // The polar moment printed here is itt from second_moments, still taken about the mass centre.
    ReportBlock(section_report()).nl().t(11).text("POLARES MASSENTRAEGHEITSMOMENTE:").x(5)
        .text("( BEZOGEN AUF DEN SCHWERPUNKT )").nl(2).t(46).text("IT  =").d(itt, 16, 9).x(2).text("(M*L)").nl(2);
  }
}

}  // namespace qw::box
