/*
 * Binds notation changes, transformation matrices, stress rotations and stiffness conversions as
 * lamina_transform, the second table of lamina.cpp's namespace. The notation routines map between
 * a 3x3 tensor and a six-entry vector. The stiffness pair maps between a 6x6 matrix and a 3x3x3x3
 * tensor. In each pair, one routine's output shape is the other's input shape.
 */
#include "python/binding.hpp"
#include "mechanics/ply_transformation.hpp"
#include "mechanics/stress_rotation.hpp"
#include "mechanics/tensor_notation.hpp"

namespace qw::py {

// The flip routines take sdim from the second axis of q, so a 6x4 q yields a 6x4 fn. tdim has no
// default, so the caller sets the size of t. Both arbitrary-rotation routines take the six stress
// components as separate scalars, and gettvectoronrotatedxyplane takes only five, without s11.
static const RoutineDef defs[] = {
    QW_ROUTINE("nyenotation", "nn: out d(6); q: d(3,3)", NyeNotation),
    QW_ROUTINE("voigtnotation", "vn: out d(6); q: d(3,3)", VoigtNotation),
    QW_ROUTINE("cyclicnotation", "cn: out d(6); q: d(3,3)", CyclicNotation),
    QW_ROUTINE("cauchynotation", "cn: out d(3,3); qv: d(6)", CauchyNotation),
    QW_ROUTINE("flipvoigtnyenotation", "fn: out d(6,sdim); q: d(6,sdim); sdim: i = shape(q, 1)",
               FlipVoigtNyeNotation),
    QW_ROUTINE("flipvoigtcyclicnotation", "fn: out d(6,sdim); q: d(6,sdim); sdim: i = shape(q, 1); dir: i",
               FlipVoigtCyclicNotation),
    QW_ROUTINE("getnyetransformationmatrix", "t: out d(tdim,tdim); rangle: d; tdim: i; ttype: i; tflag: i",
               GetNyeTransformationMatrix),
    QW_ROUTINE("getnyeoffaxissc", "scoff: out d(ntens,ntens); dangle: d; props: d(9); ntens: i; scflag: i",
               GetNyeOffAxisSC),
    QW_ROUTINE("getrotatedstresses",
               "sv: out d(6); theta_r: d; nrot: d(3) {axis, turned about as a unit vector}; "
               "s11: d; s22: d; s33: d; s12: d; s13: d; s23: d; "
               "soutflag: i = 0",
               GetRotatedStresses),
    QW_ROUTINE("gettvectorfromarbitraryrotation",
               "tv: out d(3); theta_r: d; nrot: d(3) {axis, turned about as a unit vector}; "
               "s11: d; s22: d; s33: d; s12: d; s13: d; s23: d; "
               "tflag: i = 3",
               GetTVectorFromArbitraryRotation),
    QW_ROUTINE("gettvectoronrotatedxyplane", "tv: out d(3); theta_r: d; s22: d; s33: d; s12: d; s13: d; s23: d",
               GetTVectorOnRotatedXYPlane),
    QW_ROUTINE("getvoigtstiffnessfromtensor", "csix: out d(6,6); c_4th: d(3,3,3,3)", GetVoigtStiffnessFromTensor),
    QW_ROUTINE("gettensorfromvoigtstiffness", "c_4th: out d(3,3,3,3); csix: d(6,6)", GetTensorFromVoigtStiffness),
    QW_ROUTINE("getarbitrarybasesc", "scbase: out d(6,6); sc: d(6,6); base: d(3,3); scflag: i; ntflag: i",
               GetArbitraryBaseSC),
    QW_ROUTINE("getphimeasuredfromxzplane", "phixz: out d; phixy: d; clockwise: b", GetPhiMeasuredFromXZPlane),
};

extern const RoutineTable lamina_transform{defs};

}  // namespace qw::py
