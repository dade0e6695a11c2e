#include "boxbeam/box_section.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "boxbeam/box_check.hpp"
#include "boxbeam/box_data.hpp"
#include "boxbeam/box_equations.hpp"
#include "boxbeam/box_format.hpp"
#include "boxbeam/box_nodal_forces.hpp"
#include "boxbeam/box_report.hpp"
#include "boxbeam/box_section_blocks.hpp"
#include "core/abort.hpp"
#include "core/array_view.hpp"

namespace qw {

namespace bd = boxdata;
using box::ReportBlock;
using box::trace;
using box::write_flow_heading;
using box::write_flow_row;

namespace {

constexpr Real kPivotTolerance = 1e-30;
constexpr Real kPi = 3.14159265358979323846;

// A 1-based work table of one analysis.
template <class T>
class Table {
 public:
  explicit Table(Int n) : store_(static_cast<std::size_t>(std::max<Int>(n, 1))) {}
  T& operator()(Int i) { return store_[static_cast<std::size_t>(i - 1)]; }
  T* data() { return store_.data(); }

 private:
  std::vector<T> store_;
};

// The coefficient matrix with its row count as leading dimension.
struct System {
  Int rows, cols;
  std::vector<Real> store;
  MatView<Real> c;
  System(Int r, Int n) : rows(r), cols(n), store(static_cast<std::size_t>(r) * n), c(store.data(), r, n) {}
};

std::ostream* report() { return box::section_report(); }
bool extended() { return bd::steuer::druck != 0 && bd::steuer::exdru != 0; }

// Ten values a line in D13.5, the layout of the matrix rows and solutions.
void write_d13_rows(const std::vector<Real>& values) {
  ReportBlock b(report());
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0 && k % 10 == 0) b.nl();
    b.d(values[k], 13, 5);
  }
}

void write_system(const System& s, Int equations, Int columns, Int last_column) {
  if (!extended()) return;
  ReportBlock(report()).nl(3).x(5).text("KONTROLLAUSDRUCK GLEICHUNGSSYSTEM:").nl(2).x(5)
      .text("ANZAHL DER GLEICHUNGEN =").i(equations, 4).nl().x(9).text("ANZAHL DER SPALTEN =").i(columns, 4)
      .nl(3).x(5).text("KOEFFIZIENTENMATRIX ( + LETZTE SPALTE = NEGATIVE ").text("RECHTE SEITE):");
  for (Int r = 1; r <= equations; ++r) {
    std::vector<Real> row;
    for (Int j = 1; j <= last_column; ++j) row.push_back(s.c(r, j));
    write_d13_rows(row);
  }
}

// Solves rows 1..n+1 of the system for n unknowns, the negative right-hand
// side taken from column `rhs`; writes the solution and residual blocks.
// Returns the failure code of the elimination (block 27 written on failure).
Int solve_system(System& s, Int n, Int rhs, Real* x) {
  std::vector<Real> cc = s.store;
  std::vector<Real> b(static_cast<std::size_t>(n) + 1);
  std::vector<Int> ip(static_cast<std::size_t>(n) + 1);
  for (Int r = 1; r <= n + 1; ++r) b[static_cast<std::size_t>(r - 1)] = -s.c(r, rhs);
  Int ifail = 0;
  const Real eps = kPivotTolerance;
  TVERT(cc.data(), &n, &s.rows, &eps, b.data(), ip.data(), x, &ifail);
  if (ifail != 0) {
    ReportBlock(report()).text(" ").text("ABBRUCH DER REDUKTION IN SCHRITT").i(ifail, 3).text(". PIVOT")
        .text("ELEMENT IST ZU KLEIN");
    box::flush_reports();
    return ifail;
  }
  if (extended()) {
    ReportBlock(report()).nl(3).x(5).text("LOESUNGEN DES GLEICHUNGSSYSTEMS:");
    write_d13_rows(std::vector<Real>(x, x + n));
    const Int one = 1;
    ReportBlock err(report());
    err.text("0").text("FEHLERVEKTOR, LIEFERT HINWEISE UEBER DIE GENAUIG")
        .text("KEIT DER LOESUNG DES STATISCH UNBESTIMMTEN PROBLEMS").nl(2);
    for (Int r = 1; r <= n + 1; ++r) {
      if (r > 1) err.nl();
      const Real res = std::abs(s.c(r, rhs) + QVSKPX(&s.c(r, 1), x, &n, &s.rows, &one));
      err.text(" ").d(res, 16, 9);
    }
  }
  return 0;
}

}  // namespace

void GetEquivalentXSection() {
  box::check_section_records();

  using namespace bd::quer;
  using bd::gurt::yi, bd::gurt::zi, bd::gurt::bi, bd::gurt::myi;
  using bd::wand::yk0, bd::wand::zk0, bd::wand::yklk, bd::wand::zklk, bd::wand::bk, bd::wand::gk,
      bd::wand::rhok, bd::wand::ig1, bd::wand::ig2;
  using bd::kraft::t0, bd::kraft::tl, bd::kraft::tl2;
  const Int ig = bd::gurt::ig, kw = bd::wand::kw, az = bd::zelle::az;
  const bool druck = bd::steuer::druck != 0;
  const bool exdru = extended();

  // Work tables.
  Table<Real> lk(kw), skyk(kw), skzk(kw), sstyk(kw), sstzk(kw), deltyk(kw), deltzk(kw), dsiyk(kw), dsizk(kw),
      fstsym(kw), fstszm(kw), ruk(kw), truyk(kw), truzk(kw), ddqyk(kw), ddqzk(kw);
  std::vector<std::vector<Int>> ending(static_cast<std::size_t>(ig) + 1), starting(static_cast<std::size_t>(ig) + 1);
  std::vector<std::vector<Int>> along(static_cast<std::size_t>(az) + 1), against(static_cast<std::size_t>(az) + 1);
  Table<Real> zfa(az), cell_scale(az);
  const Int row_m = ig + az + 1;  // the torque row
  System sys(row_m, kw + 2);
  MatView<Real>& c = sys.c;

  // 2-3. Reports, input echo, loads.
  box::open_reports();
  box::write_input_echo();
  const Real qx = bd::spanug::qqx, qy = bd::spanug::qqy, qz = bd::spanug::qqz;
  const Real mx = bd::spanug::qmx, my = bd::spanug::qmy, mz = bd::spanug::qmz;
  if (druck) box::write_loads(qx, qy, qz, mx, my, mz);

  // 4-5. Axial stiffness, mass and centres.
  bx = m = yt = zt = dyy = dzy = dzz = itt = 0.0;
  Real sy = 0.0, sz = 0.0, iyyd = 0.0, izyd = 0.0, izzd = 0.0;
  for (Int i = 1; i <= ig; ++i) {
    bx += bi(i);
    sy += bi(i) * zi(i);
    sz += bi(i) * yi(i);
    m += myi(i);
    yt += myi(i) * yi(i);
    zt += myi(i) * zi(i);
  }
  for (Int k = 1; k <= kw; ++k) {
    const Real dy = yklk(k) - yk0(k), dz = zklk(k) - zk0(k);
    lk(k) = std::sqrt(dz * dz + dy * dy);
    bx += bk(k) * lk(k);
    m += rhok(k) * lk(k);
    skyk(k) = 0.5 * (zk0(k) + zklk(k)) * lk(k);
    skzk(k) = lk(k) * 0.5 * (yk0(k) + yklk(k));
    sy += bk(k) * skyk(k);
    sz += bk(k) * skzk(k);
    yt += rhok(k) * skzk(k);
    zt += rhok(k) * skyk(k);
  }
  ys = sz / bx;
  zs = sy / bx;
  yt /= m;
  zt /= m;
  if (exdru) {
    ReportBlock(report()).text("0").t(21).text("DEHNSTEIFIGKEIT DES TRAEGERS = ").d(bx, 16, 9).x(2).text("(K)").nl()
        .t(8).text("GESAMTMASSE PRO EINHEIT DER TRAEGERLAENGE = ").d(m, 16, 9).x(2).text("(M/L)").nl(2).t(3)
        .text("KOORDINATEN DES STEIFIGKEITSMITTEL").text("PUNKTS:   YS = ").d(ys, 16, 9).x(2).text("(L)").nl()
        .t(47).text("ZS = ").d(zs, 16, 9).x(2).text("(L)").nl(2).t(15).text("KOORDINATEN DES SCHWERPUNKTS:   YT = ")
        .d(yt, 16, 9).x(2).text("(L)").nl().t(47).text("ZT = ").d(zt, 16, 9).x(2).text("(L)").nl(3);
  }

  // 6. Second moments about the stiffness centre, polar mass moment about the mass centre.
  for (Int i = 1; i <= ig; ++i) {
    const Real a = zi(i) - zs, b = yi(i) - ys;
    dyy += bi(i) * a * a;
    dzy += bi(i) * a * b;
    dzz += bi(i) * b * b;
    iyyd += myi(i) * a * a;
    izyd += myi(i) * a * b;
    izzd += myi(i) * b * b;
    itt += ((yi(i) - yt) * (yi(i) - yt) + (zi(i) - zt) * (zi(i) - zt)) * myi(i);
  }
  for (Int k = 1; k <= kw; ++k) {
    const Real dy = yklk(k) - yk0(k), dz = zklk(k) - zk0(k), len = lk(k);
    Real a = zk0(k) - zs, b = yk0(k) - ys;
    Real dyyk = (dz * dz / 3.0 + a * a + a * dz) * len;
    Real dzzk = (dy * dy / 3.0 + b * b + b * dy) * len;
    const Real dzyk = (dz * dy / 3.0 + a * b + (b * dz + dy * a) / 2.0) * len;
    dyy += bk(k) * dyyk;
    dzy += bk(k) * dzyk;
    dzz += bk(k) * dzzk;
    box::trace_wall(k);
    trace("PHIK,ZKLK,ZK0", {dz, zklk(k), zk0(k)});
    trace("LAMK,YKLK,YK0", {dy, yklk(k), yk0(k)});
    trace("SZ", {sz});
    trace("SY", {sy});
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
    a = zk0(k) - zt;
    b = yk0(k) - yt;
    dyyk = (dz * dz / 3.0 + a * a + a * dz) * len;
    dzzk = (dy * dy / 3.0 + b * b + b * dy) * len;
    itt += (dzzk + dyyk) * rhok(k);
    trace("ITT", {itt});
    trace("");
  }
  if (druck) {
    box::write_stiffness_moments("STEIFIGKEITSMOMENTE 2.GRADES:   ", dyy, dzy, dzz);
    box::write_stiffness_moments("STEIFIGKEITSMOM (BEZUGSSYSTEM): ", dyy + zs * zs * bx, dzy + ys * zs * bx,
                            dzz + ys * ys * bx);
    box::write_polar_moment("( BEZ. AUF SCHWERPUNKT )", itt);
    box::write_polar_moment("( BEZUGSSYSTEM )", itt + (yt * yt + zt * zt) * m);
  }

  // 7. Principal axes.
  const Real h2 = dzz - dyy;
  const Real h1 = std::sqrt(4.0 * dzy * dzy + h2 * h2);
  if (h2 >= 0.0) {
    dyyste = (dyy + dzz - h1) / 2.0;
    dzzste = (dyy + dzz + h1) / 2.0;
  } else {
    dyyste = (dyy + dzz + h1) / 2.0;
    dzzste = (dyy + dzz - h1) / 2.0;
  }
  if (std::abs(h2) > 1e-30 * std::abs(dzy)) {
    alpha = 0.5 * std::atan(2.0 * dzy / h2);
  } else if (dzy == 0.0) {
    alpha = kPi / 8.0;  // every direction is principal
  } else {
    // Equal stiffnesses with a product term: the limit of the h2 >= 0 branch,
    // which keeps dyyste the smaller principal stiffness about the rotated y.
    alpha = std::copysign(kPi / 4.0, dzy);
  }
  const Real sa = std::sin(alpha), ca = std::cos(alpha);
  const Real sin2 = sa * sa, cos2 = ca * ca, sin2a = std::sin(2.0 * alpha), cos2a = std::cos(2.0 * alpha);
  trace("H1", {h1});
  trace("H2", {h2});
  trace("DZY", {dzy});
  trace("ALPHA", {alpha});
  trace("SINA", {sa});
  trace("COSA", {ca});
  trace("");
  const Real degrees = 180.0 * alpha / 3.141592654;
  if (druck) {
    ReportBlock(report()).text("0").t(32).text("HAUPTACHSENWINKEL = ").d(alpha, 16, 9).x(2).text("(RADIAN)").x(3)
        .text("=").f(degrees, 9, 2).x(2).text("(GRAD)").nl(2).t(13).text("STEIFIGKEITSMOMENTE 2.GRADES:   DYY* = ")
        .d(dyyste, 16, 9).x(2).text("(K * L**2)").nl().t(45).text("DZZ* = ").d(dzzste, 16, 9).x(2)
        .text("(K * L**2)").nl(3);
  }
  auto ystar = [&](Real y, Real z) { return ca * (y - ys) + sa * (z - zs); };
  auto zstar = [&](Real y, Real z) { return ca * (z - zs) - sa * (y - ys); };

  // 8. Axial forces and strains.
  if (druck)
    ReportBlock(report()).text("0").text(" GURT").t(10).text("LAENGSKRAFT (K)").t(38).text("DEHNUNG").nl().t(15)
        .text("N(I)").t(39).text("EPS(I)").nl();
  const Real mys = my - qx * zs, mzs = mz + qx * ys;
  trace("H1, MY, ZS, QX", {mys, my, zs, qx});
  trace("H2, MZ ,YS ,QX", {mzs, mz, ys, qx});
  trace("H3", {degrees});
  trace("");
  const Real my_p = sa * mzs + ca * mys, mz_p = ca * mzs - sa * mys;
  const Real eps0 = qx / bx, kappa_y = my_p / dyyste, kappa_z = -mz_p / dzzste;
  auto axial_flow = [&](Real y, Real z, Real stiffness) {
    return (kappa_z * ystar(y, z) + kappa_y * zstar(y, z) + eps0) * stiffness;
  };
  for (Int i = 1; i <= ig; ++i) {
    const Real n = axial_flow(yi(i), zi(i), bi(i));
    bd::epigam::epigu(i) = bi(i) != 0.0 ? n / bi(i) : 0.0;
    if (druck) ReportBlock(report()).text(" ").i(i, 4).x(3).d(n, 16, 9).x(8).d(bd::epigam::epigu(i), 16, 9);
  }
  trace("H1, MY, ZS, QX", {qx / bx, my_p, zs, qx});
  trace("H2, MZ ,YS ,QX", {my_p / dyyste, mz_p, ys, qx});
  trace("H3", {-mz_p / dzzste});
  trace("");
  static const char* const axial_titles[6] = {"NK(0)", "NK(LK/2)", "NK(LK)", "EPSK(0)", "EPSK(LK/2)", "EPSK(LK)"};
  if (druck)
    write_flow_heading("L A E N G S K R A F T F L U E S S E    ", "D   E   H   N   U   N   G   E   N",
                       axial_titles);
  for (Int k = 1; k <= kw; ++k) {
    using namespace bd::kraft;
    nx0(k) = axial_flow(yk0(k), zk0(k), bk(k));
    nxl2(k) = axial_flow(0.5 * (yk0(k) + yklk(k)), 0.5 * (zk0(k) + zklk(k)), bk(k));
    nxl(k) = axial_flow(yklk(k), zklk(k), bk(k));
    const bool stiff = std::abs(bk(k)) >= 1e-9;
    bd::epigam::epi(k, 1) = stiff ? nx0(k) / bk(k) : 0.0;
    bd::epigam::epi(k, 2) = stiff ? nxl2(k) / bk(k) : 0.0;
    bd::epigam::epi(k, 3) = stiff ? nxl(k) / bk(k) : 0.0;
    if (druck)
      write_flow_row(k, nx0(k), nxl2(k), nxl(k), bd::epigam::epi(k, 1), bd::epigam::epi(k, 2),
                     bd::epigam::epi(k, 3));
  }

  // 9. Wall terms of the shear-flow systems.
  const Real qy_p = sa * qz + ca * qy, qz_p = ca * qz - sa * qy;  // principal shear forces
  if (exdru)
    ReportBlock(report()).text("0").t(5).text("WAND").t(16).text("SSTYK").t(34).text("SSTZK").t(52).text("DSIYK")
        .t(70).text("DSIZK").nl();
  Real rmx = 0.0;
  for (Int k = 1; k <= kw; ++k) {
    const Real len = lk(k);
    Real a = skyk(k) - zs * len, b = skzk(k) - ys * len;
    sstyk(k) = ca * a - sa * b;
    sstzk(k) = sa * a + ca * b;
    deltyk(k) = -sstyk(k) * (bk(k) / dyyste);
    deltzk(k) = -sstzk(k) * (bk(k) / dzzste);
    box::trace_wall(k);
    trace("SSTYK", {sstyk(k)});
    trace("SSTZK", {sstzk(k)});
    trace("DYYSTE", {dyyste});
    trace("DZZSTE", {dzzste});
    trace("DELTYK", {deltyk(k)});
    trace("DELTZK", {deltzk(k)});
    trace("");
    a = (zklk(k) + 2.0 * zk0(k)) / 3.0 - zs;
    b = (yklk(k) + 2.0 * yk0(k)) / 3.0 - ys;
    const Real h = len * len / 2.0;
    dsiyk(k) = h * (ca * a - sa * b);
    dsizk(k) = h * (sa * a + ca * b);
    a = zklk(k) + 3.0 * zk0(k) - 4.0 * zs;
    b = yklk(k) + 3.0 * yk0(k) - 4.0 * ys;
    fstsym(k) = (ca * a - sa * b) * len / 8.0;
    fstszm(k) = (ca * b + sa * a) * len / 8.0;
    ruk(k) = (zklk(k) - zk0(k)) * (yk0(k) - ys) - (yklk(k) - yk0(k)) * (zk0(k) - zs);
    truyk(k) = dsiyk(k) * ruk(k) / len;
    truzk(k) = dsizk(k) * ruk(k) / len;
    ddqyk(k) = dsiyk(k) * (bk(k) / gk(k)) / dyyste;
    ddqzk(k) = dsizk(k) * (bk(k) / gk(k)) / dzzste;
    if (exdru) ReportBlock(report()).text(" ").i(k, 6).d(sstyk(k), 18, 9).d(sstzk(k), 18, 9).d(dsiyk(k), 18, 9)
                   .d(dsizk(k), 18, 9);
    c(row_m, k) = ruk(k);
    rmx += (truzk(k) * qy_p / dzzste + truyk(k) * qz_p / dyyste) * bk(k);
  }

  // 10. Torque row scaling.
  Real largest = 0.0;
  for (Int k = 1; k <= kw; ++k) largest = std::max(largest, std::abs(c(row_m, k)));
  const Real scale_m = largest != 0.0 ? 1.0 / largest : 1.0;
  for (Int k = 1; k <= kw; ++k) c(row_m, k) *= scale_m;

  // 11. Flange rows (equilibrium of the shear flows at each flange).
  for (Int i = 1; i <= ig; ++i) {
    for (Int k = 1; k <= kw; ++k) {
      if (ig1(k) == i) {
        c(i, k) = -1.0;
        starting[static_cast<std::size_t>(i)].push_back(k);
      } else if (ig2(k) == i) {
        c(i, k) = 1.0;
        ending[static_cast<std::size_t>(i)].push_back(k);
      }
    }
  }

  // 12. Cell rows (compatibility of each closed circuit).
  for (Int cl = 1; cl <= az; ++cl) {
    const Int r = ig + cl;
    const Int n = bd::zelle::iak(cl);
    zfa(cl) = 0.0;
    for (Int j = 1; j <= n; ++j) {
      const Int fa = bd::zelle::ia(j, cl);
      const Int fb = bd::zelle::ia(j == n ? 1 : j + 1, cl);
      bool joined = false;
      for (Int k = 1; k <= kw && !joined; ++k) {
        if (ig1(k) == fa && ig2(k) == fb) {
          c(r, k) = lk(k) / gk(k);
          zfa(cl) += ruk(k);
          along[static_cast<std::size_t>(cl)].push_back(k);
          joined = true;
        } else if (ig2(k) == fa && ig1(k) == fb) {
          c(r, k) = -lk(k) / gk(k);
          zfa(cl) -= ruk(k);
          against[static_cast<std::size_t>(cl)].push_back(k);
          joined = true;
        }
      }
      if (!joined) {
        if (druck)
          ReportBlock(report()).text("0").text("   F E H L E R M E L D U N G:").nl(2).x(5).text("IN ZELLE").i(cl, 4)
              .text("  WURDE DIE WAND ZWISCHEN DEN GURTEN").i(fa, 4).text("  UND").i(fb, 4)
              .text("  NICHT DEFINIERT !!");
        box::flush_reports();
        throw Abort("IN ZELLE " + std::to_string(cl) + " WURDE DIE WAND ZWISCHEN DEN GURTEN " +
                    std::to_string(fa) + " UND " + std::to_string(fb) + " NICHT DEFINIERT !!");
      }
    }
    Real big = 0.0;
    for (Int k = 1; k <= kw; ++k) big = std::max(big, std::abs(c(r, k)));
    cell_scale(cl) = big != 0.0 ? 1.0 / big : 1.0;
    for (Int k = 1; k <= kw; ++k) c(r, k) *= cell_scale(cl);
  }
  auto sum_over = [](const std::vector<Int>& walls, Table<Real>& v) {
    Real s = 0.0;
    for (Int k : walls) s += v(k);
    return s;
  };

  // 13. Shear centre from unit shear forces along z* (case 1) and y* (case 2).
  for (Int unit = 1; unit <= 2; ++unit) {
    for (Int i = 1; i <= ig; ++i) {
      const auto& end_i = ending[static_cast<std::size_t>(i)];
      c(i, kw + 1) = unit == 1 ? sum_over(end_i, deltyk) - bi(i) * zstar(yi(i), zi(i)) / dyyste
                               : sum_over(end_i, deltzk) - bi(i) * ystar(yi(i), zi(i)) / dzzste;
    }
    for (Int cl = 1; cl <= az; ++cl) {
      Table<Real>& ddq = unit == 1 ? ddqyk : ddqzk;
      const auto ucl = static_cast<std::size_t>(cl);
      c(ig + cl, kw + 1) = (sum_over(against[ucl], ddq) - sum_over(along[ucl], ddq)) * cell_scale(cl);
    }
    write_system(sys, ig + az, kw, kw + 1);
    if (solve_system(sys, kw, kw + 1, t0.data()) != 0) return;
    Real s = 0.0;
    for (Int k = 1; k <= kw; ++k)
      s += unit == 1 ? t0(k) * ruk(k) - truyk(k) * bk(k) / dyyste : truzk(k) * bk(k) / dzzste - t0(k) * ruk(k);
    (unit == 1 ? ymst : zmst) = s;
  }
  ymstac = ys + ca * ymst - sa * zmst;
  zmstac = zs + sa * ymst + ca * zmst;
  if (druck) {
    ReportBlock(report()).nl(3).t(54).text("BEZOGEN AUF").t(91).text("BEZOGEN AUF").nl().t(48)
        .text("STEIFIGKEITSMITTELPUNKT").t(93).text("BEZUGSSYSTEM");
    ReportBlock(report()).nl().t(9).text("KOORDINATEN DES SCHUBMITTELPUNKTS:   YM* = ").d(ymst, 16, 9).x(2)
        .text("(L)").x(11).text("YM = ").d(ymstac, 16, 9).x(2).text("(L)").nl().t(46).text("ZM* = ")
        .d(zmst, 16, 9).x(2).text("(L)").x(11).text("ZM = ").d(zmstac, 16, 9).x(2).text("(L)").nl(2);
  }

  // 14. Actual loads.
  const Real mxm = mx - ymstac * qz + zmstac * qy;
  const Real fz = qz_p / dyyste, fy = qy_p / dzzste;
  for (Int i = 1; i <= ig; ++i) {
    const auto& end_i = ending[static_cast<std::size_t>(i)];
    c(i, kw + 2) = qy_p * sum_over(end_i, deltzk) + qz_p * sum_over(end_i, deltyk) -
                   bi(i) * fz * zstar(yi(i), zi(i)) - bi(i) * fy * ystar(yi(i), zi(i));
    c(i, kw + 1) = 0.0;
  }
  for (Int cl = 1; cl <= az; ++cl) {
    const auto ucl = static_cast<std::size_t>(cl);
    c(ig + cl, kw + 2) = ((sum_over(against[ucl], ddqyk) - sum_over(along[ucl], ddqyk)) * qz_p -
                          (sum_over(along[ucl], ddqzk) - sum_over(against[ucl], ddqzk)) * qy_p) *
                         cell_scale(cl);
    c(ig + cl, kw + 1) = -zfa(cl) * cell_scale(cl);
  }
  c(row_m, kw + 2) = (zmst * qy_p - mxm - rmx - ymst * qz_p) * scale_m;
  c(row_m, kw + 1) = 0.0;
  write_system(sys, ig + az + 1, kw + 1, kw + 2);
  const bool closed = az > 0;
  if (closed) {
    if (solve_system(sys, kw + 1, kw + 2, t0.data()) != 0) return;
  } else {
    if (druck)
      ReportBlock(report()).text("0").text("DRILLWINKEL KANN NICHT BERECHNET WERDEN, DA OFFENES")
          .text(" PROFIL \"KEINE\" DRILLSTEIFIGKEIT BESITZT.");
    // No twist rate: the flows alone from the flange rows, the torque row unused.
    if (solve_system(sys, kw, kw + 2, t0.data()) != 0) return;
  }

  // 15. Shear flows and strains.
  static const char* const shear_titles[6] = {"TK(0)", "TK(LK/2)", "TK(LK)", "GAMK(0)", "GAMK(LK/2)", "GAMK(LK)"};
  if (druck)
    write_flow_heading("S  C  H  U  B  F  L  U  E  S  S  E    ", "S C H U B V E R Z E R R U N G E N",
                       shear_titles);
  for (Int k = 1; k <= kw; ++k) {
    tl2(k) = t0(k) - (fstszm(k) * fy + fstsym(k) * fz) * bk(k);
    tl(k) = t0(k) - (sstzk(k) * fy + sstyk(k) * fz) * bk(k);
    const bool soft = gk(k) == 0.0;
    bd::epigam::gam(k, 1) = soft ? 0.0 : t0(k) / gk(k);
    bd::epigam::gam(k, 2) = soft ? 0.0 : tl2(k) / gk(k);
    bd::epigam::gam(k, 3) = soft ? 0.0 : tl(k) / gk(k);
    if (druck)
      write_flow_row(k, t0(k), tl2(k), tl(k), bd::epigam::gam(k, 1), bd::epigam::gam(k, 2), bd::epigam::gam(k, 3));
    box::trace_wall(k);
    trace("T0", {t0(k)});
    trace("TL2", {tl2(k)});
    trace("TL", {tl(k)});
    trace("GK", {gk(k)});
    trace("ZWA", {bd::epigam::gam(k, 1)});
    trace("ZWB", {bd::epigam::gam(k, 2)});
    trace("ZWC", {bd::epigam::gam(k, 3)});
    trace("");
  }
  if (closed && druck)
    ReportBlock(report()).nl(3).text("0").t(21).text("SPEZIFISCHE VERDREHUNG THETA = ").d(t0(kw + 1), 16, 9).x(2)
        .text("(1/L)");

  // 16. Mass moments about axes through the shear centre parallel to the principal axes.
  const Real p = ys - yt, q = zs - zt;
  iyys = (zmst + 2.0 * q * ca - 2.0 * p * sa) * m * zmst + iyyd * cos2 + izzd * sin2 - izyd * sin2a;
  izys = m * (ca * (q * ymst + p * zmst) + zmst * ymst - (p * ymst - q * zmst) * sa) +
         sin2a * (iyyd - izzd) / 2.0 + izyd * cos2a;
  izzs = (ymst + 2.0 * p * ca + 2.0 * q * sa) * m * ymst + izzd * cos2 + iyyd * sin2 + izyd * sin2a;
  if (druck) {
    ReportBlock(report()).nl(2).t(19).text("MASSENTRAEGHEITSMOMENTE:").x(5).text("( BEZOGEN AUF EIN ")
        .text("ZU DEN HAUPTACHSEN").nl().t(50).text("PARALLELES SYSTEM IM SCHUB").text("MITTELPUNKT )").nl(2).t(46)
        .text("IYY =").d(iyys, 16, 9).x(2).text("(M*L)").nl().t(46).text("IZY =").d(izys, 16, 9).x(2).text("(M*L)")
        .nl().t(46).text("IZZ =").d(izzs, 16, 9).x(2).text("(M*L)").nl(2);
    ReportBlock(report()).nl().t(11).text("POLARES MASSENTRAEGHEITSMOMENTE:").x(5)
        .text("( BEZOGEN AUF DEN SCHWERPUNKT )").nl(2).t(46).text("IT  =").d(itt, 16, 9).x(2).text("(M*L)").nl(2);
  }

  // 17. Torsional stiffness from a unit torque.
  dt = 0.0;
  if (closed) {
    for (Int i = 1; i <= ig; ++i) c(i, kw + 1) = c(i, kw + 2) = 0.0;
    for (Int cl = 1; cl <= az; ++cl) {
      c(ig + cl, kw + 1) = -cell_scale(cl) * zfa(cl);
      c(ig + cl, kw + 2) = 0.0;
    }
    c(row_m, kw + 1) = 0.0;
    c(row_m, kw + 2) = -scale_m;
    write_system(sys, ig + az + 1, kw + 1, kw + 2);
    Table<Real> unit_flows(kw + 1);
    if (solve_system(sys, kw + 1, kw + 2, unit_flows.data()) != 0) {
      if (druck) box::close_section_report();
      return;
    }
    dt = 1.0 / unit_flows(kw + 1);
  }

  // 18. Torsional stiffness, nodal forces, end of the report.
  if (druck)
    ReportBlock(report()).nl(2).t(27).text("TORSIONSSTEIFIGKEIT DT =").d(dt, 16, 9).x(2).text("(K * L**2)");
  KNKRFT(&kw);
  if (druck) box::close_section_report();
  box::flush_reports();
}

}  // namespace qw
