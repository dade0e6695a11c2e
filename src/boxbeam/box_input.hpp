// A native filling path of the box-beam records.
//
// The module offers no routine that fills the section; a native host (and the
// tests) build one with these helpers after `Initialize`. Each adds one item
// after the last and raises its count; an item past the tables' capacity
// throws Abort.
#pragma once

#include <initializer_list>
#include <string>

#include "core/native.hpp"

namespace qw::box {

// Adds a flange at (y, z) with axial stiffness b and mass per length mu; returns its number.
Int add_flange(Real y, Real z, Real b, Real mu);
// Adds a wall from flange g1 to flange g2 along the straight line between their
// positions; bk, gk per unit width, rho per unit area. Returns its number.
Int add_wall(Int g1, Int g2, Real bk, Real gk, Real rho, Int type = 0);
// Adds a cell given by its flange circuit; returns its number.
Int add_cell(std::initializer_list<Int> flanges);
void set_loads(Real qx, Real qy, Real qz, Real mx, Real my, Real mz);
void set_reports(bool druck, bool exdru, Int klog, const std::string& section_file,
                 const std::string& trace_file);

}  // namespace qw::box
