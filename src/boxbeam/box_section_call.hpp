// The working values of one box-beam section analysis, shared by its steps:
// the counts and switches, the loads, the work tables of the walls, flanges
// and cells, the principal directions and the coefficient matrix of the
// shear-flow systems. Results go to the records (`boxdata::quer`, `kraft`,
// `epigam`), not here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "boxbeam/box_data.hpp"
#include "core/array_view.hpp"
#include "core/native.hpp"

namespace qw::box {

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

// The coefficient matrix with its row count as leading dimension. Row r reads
// sum_j c(r, j) x_j + c(r, last) = 0: the last column used holds the negative
// right-hand side.
struct System {
  Int rows, cols;
  std::vector<Real> store;
  MatView<Real> c;
  System(Int r, Int n) : rows(r), cols(n), store(static_cast<std::size_t>(r) * n), c(store.data(), r, n) {}
};

// Wall lists of the flanges (walls ending at and starting from each) and of
// the cells (walls running along and against each circuit), 1-based by
// flange or cell.
using WallLists = std::vector<std::vector<Int>>;

struct SectionCall {
  // Sized from the records, which check_section_records has accepted.
  SectionCall()
      : ig(boxdata::gurt::ig), kw(boxdata::wand::kw), az(boxdata::zelle::az),
        druck(boxdata::steuer::druck != 0), exdru(druck && boxdata::steuer::exdru != 0),
        lk(kw), skyk(kw), skzk(kw), sstyk(kw), sstzk(kw), deltyk(kw), deltzk(kw), dsiyk(kw), dsizk(kw),
        fstsym(kw), fstszm(kw), ruk(kw), truyk(kw), truzk(kw), ddqyk(kw), ddqzk(kw),
        ending(static_cast<std::size_t>(ig) + 1), starting(static_cast<std::size_t>(ig) + 1),
        along(static_cast<std::size_t>(az) + 1), against(static_cast<std::size_t>(az) + 1), zfa(az),
        cell_scale(az), row_m(ig + az + 1), sys(row_m, kw + 2) {}

  const Int ig, kw, az;  // flanges, walls, cells
  const bool druck;      // the cross-section report is written
  const bool exdru;      // with its extended blocks and the trace

  // Section loads about the reference origin.
  Real qx = 0.0, qy = 0.0, qz = 0.0, mx = 0.0, my = 0.0, mz = 0.0;

  // First moments of the axial stiffness; mass moments about the stiffness centre.
  Real sy = 0.0, sz = 0.0;
  Real iyyd = 0.0, izyd = 0.0, izzd = 0.0;

  // Principal directions: sine and cosine of alpha, their squares, sin and
  // cos of 2 alpha; alpha in degrees.
  Real sa = 0.0, ca = 0.0, sin2 = 0.0, cos2 = 0.0, sin2a = 0.0, cos2a = 0.0;
  Real degrees = 0.0;

  // Per wall: length, L zm and L ym, the integrals of z* and y* over the wall
  // and over its first half, the change of shear flow under a unit shear
  // force, the double integrals of z* and y*, twice the area swept about the
  // stiffness centre, the moments and compatibility terms of the flow change.
  Table<Real> lk, skyk, skzk, sstyk, sstzk, deltyk, deltzk, dsiyk, dsizk, fstsym, fstszm, ruk, truyk, truzk,
      ddqyk, ddqzk;
  WallLists ending, starting;  // per flange
  WallLists along, against;    // per cell
  Table<Real> zfa;             // per cell: twice the enclosed area, signed by the circuit's sense
  Table<Real> cell_scale;      // per cell: its row's scale factor

  const Int row_m;    // the torque row
  System sys;         // ig flange rows, az cell rows, the torque row; kw + 2 columns
  Real scale_m = 1.0; // the torque row's scale factor

  Real qy_p = 0.0, qz_p = 0.0;  // principal shear forces
  Real fy = 0.0, fz = 0.0;      // the same over the principal bending stiffnesses
  Real rmx = 0.0;               // moment of the flow variation under the actual loads

  bool closed() const { return az > 0; }

  // Principal coordinates of a point relative to the stiffness centre.
  Real ystar(Real y, Real z) const { return ca * (y - boxdata::quer::ys) + sa * (z - boxdata::quer::zs); }
  Real zstar(Real y, Real z) const { return ca * (z - boxdata::quer::zs) - sa * (y - boxdata::quer::ys); }
};

// The sum of v over the walls of a list.
inline Real sum_over(const std::vector<Int>& walls, Table<Real>& v) {
  Real s = 0.0;
  for (Int k : walls) s += v(k);
  return s;
}

}  // namespace qw::box
