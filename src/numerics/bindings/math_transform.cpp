/*
 * Binds the tensor, rotation, coordinate and plane-geometry routines into the math namespace.
 * Tensor routines work on fixed 3 x 3 and 3 x 3 x 3 x 3 arrays. Coordinate routines work on
 * 3-vectors or on n-vectors whose length defaults from the first array. Angle arguments follow
 * their suffix: _r is in radians and _d in degrees.
 */
#include "python/binding.hpp"
#include "numerics/binomial.hpp"
#include "numerics/coordinates.hpp"
#include "numerics/plane_geometry.hpp"
#include "numerics/rotation.hpp"
#include "numerics/tensor_transform.hpp"

namespace qw::py {

// tensorrotation2nd and tensorrotation4th rotate about n0, which defaults to the x axis (1, 0, 0).
// coordinateprojection may omit r0 and then projects onto the plane through the origin.
// polartransformation uses phi0 = 0 for the angle at the origin. coordinatenormalization takes np
// and ndim from the shape of p and maps into the two-entry interval.
static const RoutineDef defs[] = {
    QW_ROUTINE("tensormultiplication", "t_4th: d(3,3,3,3); t_2nd: d(3,3); out_2nd: out d(3,3)", tensormultiplication),
    QW_ROUTINE("tensortransformation2nd", "tensin: d(3,3); tensout: out d(3,3); tbase: d(3,3)", TensorTransformation2nd),
    QW_ROUTINE("tensorrotation2nd", "input_2nd: d(3,3); output_2nd: out d(3,3); angle_r: d; n0: d(3) = (1., 0., 0.)", TensorRotation2nd),
    QW_ROUTINE("tensorrotation4th", "input_4th: d(3,3,3,3); output_4th: out d(3,3,3,3); angle_r: d; n0: d(3) = (1., 0., 0.)", TensorRotation4th),
    QW_ROUTINE("gettransformationmatrix", "tbase: out d(3,3); nx: d(3); ny: d(3); nz: d(3)", GetTransformationMatrix),
    QW_ROUTINE("getrotationmatrix", "trot: out d(3,3); n: d(3); alpha_r: d", GetRotationMatrix),
    QW_ROUTINE("geteulerrotation", "eul: out d(3); r: d(3,3)", GetEulerRotation),
    QW_ROUTINE("coordinateprojection", "u: d(3); v: d(3); p: d(3); ppro: out d(3); r0: d(3) =", CoordinateProjection),
    QW_ROUTINE("coordinatenormalization", "p: d(np,ndim); pnorm: out d(np,ndim); interval: d(2); np: i = shape(p, 0); ndim: i = shape(p, 1)", CoordinateNormalization),
    QW_ROUTINE("polartransformation", "cartesian: d(n); polar: out d(n); n: i = shape(cartesian, 0); phi0: d = 0.0", PolarTransformation),
    QW_ROUTINE("scalarprojection", "scalarprojection: ret d; a: d(n); b: d(n); n: i = shape(a, 0)", ScalarProjection),
    QW_ROUTINE("getunitvector", "xu: out d(n); x: d(n); n: i = shape(x, 0)", GetUnitVector),
    QW_ROUTINE("getabvector", "v: out d(n); a: d(n); b: d(n); n: i = shape(a, 0)", GetABVector),
    QW_ROUTINE("coordinaterotation", "a: d(3); p: d(3); prot: out d(3); alpha_d: d", CoordinateRotation),
    QW_ROUTINE("coordinatetranslation", "a: d(3); p: d(3); ptrans: out d(3)", CoordinateTranslation),
    QW_ROUTINE("coordinatereflection", "na: d(3); nb: d(3); p: d(3); pref: out d(3)", CoordinateReflection),
    QW_ROUTINE("getboundingboxfromellipse", "xybound: out d(2); a: d; b: d; phi_d: d", GetBoundingBoxFromEllipse),
    QW_ROUTINE("getradiusofellipse", "r: out d; a: d; b: d; phi_d: d", GetRadiusOfEllipse),
    QW_ROUTINE("effectivearclength", "effectivearclength: ret d; oa: d(n); ob: d(n); curvature: d; n: i = shape(oa, 0)", EffectiveArcLength),
    QW_ROUTINE("gettrianglearea", "gettrianglearea: ret d; x1: d; y1: d; x2: d; y2: d; x3: d; y3: d", gettrianglearea),
    QW_ROUTINE("getparabolacoefficients", "ind: d(3,2); oud: out d(3)", GetParabolaCoefficients),
    QW_ROUTINE("shoelacemethod", "shoelacemethod: ret d; x: d(n); y: d(n); n: i = shape(x, 0)", ShoelaceMethod),
    QW_ROUTINE("getcentroid", "c: out d(2); x: d(n); y: d(n); n: i = shape(x, 0)", GetCentroid),
    QW_ROUTINE("pascaltriangle", "pascaltriangle: ret d; n: i; k: i", PascalTriangle),
};

extern const RoutineTable math_transform{defs};

}  // namespace qw::py
