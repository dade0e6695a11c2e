/*
 * Writes the shear-flow system as a control block and solves it. `write_system` prints matrix rows
 * only when `exdru` is set. `solve_system` copies the stored matrix, builds the right-hand side
 * from the negated column `rhs` over rows 1..n+1, and hands both to `TVERT` with a fixed pivot
 * tolerance. A nonzero `ifail` writes the failure block and calls `refuse_section`. With `exdru`
 * set, it then writes the solution and one residual per row.
 */
#include "boxbeam/box_section_system.hpp"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "boxbeam/box_check.hpp"
#include "boxbeam/box_equations.hpp"
#include "boxbeam/box_format.hpp"
#include "boxbeam/box_report.hpp"

namespace qw::box {

namespace {

// This is passed to `TVERT` as its pivot bound.
constexpr Real kPivotTolerance = 1e-30;

// Ten values a line in D13.5, the layout of the matrix rows and solutions.
void write_d13_rows(const std::vector<Real>& values) {
  ReportBlock b(section_report());
  for (std::size_t k = 0; k < values.size(); ++k) {
    // A line break falls before every tenth value after the first; 23 values print as lines of 10,
    // 10 and 3.
    if (k > 0 && k % 10 == 0) b.nl();
    b.d(values[k], 13, 5);
  }
}

}  // namespace

void write_system(const SectionCall& call, Int equations, Int columns, Int last_column) {
  // Without the extended report nothing is written; `columns` only labels the heading, while
  // `last_column` bounds what is printed.
  if (!call.exdru) return;
  const System& s = call.sys;
  ReportBlock(section_report()).nl(3).x(5).text("KONTROLLAUSDRUCK GLEICHUNGSSYSTEM:").nl(2).x(5)
      .text("ANZAHL DER GLEICHUNGEN =").i(equations, 4).nl().x(9).text("ANZAHL DER SPALTEN =").i(columns, 4)
      .nl(3).x(5).text("KOEFFIZIENTENMATRIX ( + LETZTE SPALTE = NEGATIVE ").text("RECHTE SEITE):");
  for (Int r = 1; r <= equations; ++r) {
    std::vector<Real> row;
    for (Int j = 1; j <= last_column; ++j) row.push_back(s.c(r, j));
    write_d13_rows(row);
  }
}

void solve_system(const SectionCall& call, Int n, Int rhs, Real* x) {
  const System& s = call.sys;
  // `TVERT` receives this copy, so `s.store` is unchanged by the call.
  std::vector<Real> cc = s.store;
  std::vector<Real> b(static_cast<std::size_t>(n) + 1);
  std::vector<Int> ip(static_cast<std::size_t>(n) + 1);
  // All n+1 slots of b are filled, one per equation row, even though there are only n unknowns.
  for (Int r = 1; r <= n + 1; ++r) b[static_cast<std::size_t>(r - 1)] = -s.c(r, rhs);
  Int ifail = 0;
  const Real eps = kPivotTolerance;
  TVERT(cc.data(), &n, &s.rows, &eps, b.data(), ip.data(), x, &ifail);
  if (ifail != 0) {
    ReportBlock(section_report()).text(" ").text("ABBRUCH DER REDUKTION IN SCHRITT").i(ifail, 3).text(". PIVOT")
        .text("ELEMENT IST ZU KLEIN");
    // The flows cannot be found (a flange with axial stiffness that no wall
    // joins, say): the results computed so far stay, and the host is told.
    refuse_section("its shear-flow equations are singular (elimination stopped in step " +
                   std::to_string(ifail) + ")");
  }
  if (call.exdru) {
    ReportBlock(section_report()).nl(3).x(5).text("LOESUNGEN DES GLEICHUNGSSYSTEMS:");
    write_d13_rows(std::vector<Real>(x, x + n));
    const Int one = 1;
    ReportBlock err(section_report());
    err.text("0").text("FEHLERVEKTOR, LIEFERT HINWEISE UEBER DIE GENAUIG")
        .text("KEIT DER LOESUNG DES STATISCH UNBESTIMMTEN PROBLEMS").nl(2);
    for (Int r = 1; r <= n + 1; ++r) {
      if (r > 1) err.nl();
      // Each row's residual is the absolute value of its `rhs` entry plus what `QVSKPX` returns
      // for that row's coefficients (stride `s.rows`) and x.
      const Real res = std::abs(s.c(r, rhs) + QVSKPX(&s.c(r, 1), x, &n, &s.rows, &one));
      err.text(" ").d(res, 16, 9);
    }
  }
}

}  // namespace qw::box
