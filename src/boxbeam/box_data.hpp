// Records of the box-beam section analysis.
//
// The box-beam analysis keeps its own process-wide records: the report
// control and file names, the capacities of the last initialisation, the
// section loads, the flange, wall and cell tables, and the results. None of
// them is a shared record of the rest of the library and none is visible from
// Python; a native host fills them between `Box_Initialize` and
// `Box_GetXSection`. Tables are 1-based (`wand::bk(k)`).
#pragma once

#include "core/allocatable.hpp"
#include "core/native.hpp"

namespace qw::boxdata {

namespace path {
inline char csinfopath[240] = {};  // file of the cross-section report (unit klog)
inline char vbinfopath[240] = {};  // file of the trace report (unit 10 * klog)
}  // namespace path

namespace steuer {
inline Logical druck = 0;  // write the cross-section report
inline Logical exdru = 0;  // extended blocks and the trace report (with druck only)
inline Int klog = 0;       // unit of the cross-section report
}  // namespace steuer

namespace restr {
inline Int maxgu = 0;  // flange capacity of the last initialisation
inline Int maxwa = 0;  // wall capacity
inline Int maxze = 0;  // cell capacity
}  // namespace restr

// Section loads about the reference origin.
namespace spanug {
inline char kennz[80] = {};
inline Real qqx = 0.0, qqy = 0.0, qqz = 0.0;
inline Real qmx = 0.0, qmy = 0.0, qmz = 0.0;
}  // namespace spanug

// Flanges: position, axial stiffness, mass per length.
namespace gurt {
inline Int ig = 0;
inline Allocatable<Real, 1> yi, bi, zi, myi;
}  // namespace gurt

// Walls: joined flanges, type, end points and stiffnesses per width.
namespace wand {
inline Int kw = 0;
inline Allocatable<Int, 1> ig1, ig2, it;
inline Allocatable<Real, 1> yk0, zk0, yklk, zklk, bk, gk, rhok, e, th;
}  // namespace wand

// Cells: flange circuits, ia(j, c) for j = 1..iak(c).
namespace zelle {
inline Int az = 0;
inline Allocatable<Int, 1> iak;
inline Allocatable<Int, 2> ia;
}  // namespace zelle

// Axial and shear flows per wall; t0(kw + 1) is the twist rate.
namespace kraft {
inline Allocatable<Real, 1> nx0, nxl2, nxl, t0, tl, tl2;
}  // namespace kraft

// Strains: epi(k, 1..3), gam(k, 1..3) of the walls, epigu(i) of the flanges.
namespace epigam {
inline Allocatable<Real, 2> epi, gam;
inline Allocatable<Real, 1> epigu;
}  // namespace epigam

// Section results.
namespace quer {
inline Real ys = 0.0, zs = 0.0;          // stiffness centre
inline Real yt = 0.0, zt = 0.0;          // mass centre
inline Real ymst = 0.0, zmst = 0.0;      // shear centre in principal axes
inline Real ymstac = 0.0, zmstac = 0.0;  // shear centre in reference coordinates
inline Real bx = 0.0;                    // axial stiffness
inline Real alpha = 0.0;                 // principal axis angle, radians
inline Real dyyste = 0.0, dzzste = 0.0;  // principal bending stiffnesses
inline Real dyy = 0.0, dzy = 0.0, dzz = 0.0;
inline Real dt = 0.0;                    // torsional stiffness
inline Real m = 0.0;                     // mass per length
inline Real iyys = 0.0, izzs = 0.0, izys = 0.0;
inline Real itt = 0.0;                   // polar mass moment about the mass centre
inline Real mxrest = 0.0;                // torque about the shear centre the flows leave out (open sections)
}  // namespace quer

}  // namespace qw::boxdata
