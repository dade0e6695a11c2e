/*
 * Registers the shape routines with the Python binding. Each entry pairs an exposed name, a
 * signature string and the native function. In the string, 'ret' marks the return value, 'out' an
 * output argument, and a bare trailing '=' an argument the caller may leave out.
 */
#include "python/binding.hpp"
#include "numerics/shapes.hpp"

namespace qw::py {

// Counts such as n default to shape(xx, 0), so a caller passes only the arrays.
static const RoutineDef defs[] = {
    QW_ROUTINE("polygon", "polygon: ret d; px: d; py: d; xx: d(n); yy: d(n); n: i = shape(xx, 0)", Polygon),
    QW_ROUTINE("ellipse", "ellipse: ret d; x: d; y: d; a: d; b: d; xyorigin: d(2) =", Ellipse),
    QW_ROUTINE("rectangle", "rectangle: ret d; x: d; y: d; a: d; b: d; xyorigin: d(2) =", Rectangle),
    QW_ROUTINE("line", "line: ret d; x: d; y: d; a: d(2); b: d(2); proximity: d = 1e-5", Line),
    QW_ROUTINE("getpointonxyplane", "xycoord: out d(2); point: d(3); origin: d(3); xyplane: d(3,3); theta: d", GetPointOnXYPlane),
    QW_ROUTINE("projectedpointinpolygon",
               "projectedpointinpolygon: ret b; point: d(3); xypairs: d(npoints,2); theta: d; refcoords: d(3); "
               "refcos: d(3,3); npoints: i = shape(xypairs, 0)",
               ProjectedPointInPolygon),
    QW_ROUTINE("projectedpointinshape",
               "projectedpointinshape: ret b; point: d(3); a: d; b: d; theta: d; refcoords: d(3); refcos: d(3,3); shapeid: i",
               ProjectedPointInShape),
};

// The imageprocessing namespace lists this table as its only one.
extern const RoutineTable imageprocessing_shapes{defs};

}  // namespace qw::py
