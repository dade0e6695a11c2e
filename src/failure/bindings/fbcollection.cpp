/*
 * Python namespace fbcollection with the fibre criteria, each writing rfb. The LaRC forms take the
 * full stress state and a kink angle a0, and fblarc05 also searches angles with sainc and gsflag.
 * The simpler forms take only the stresses their criterion uses, and fbbahei also reports a
 * failure mode.
 */
#include "failure/fibre_criteria.hpp"
#include "failure/fibre_kinking.hpp"
#include "python/binding.hpp"

namespace qw::py {

// The sainc bound follows AngleStepFits. A stepped scan over 180 degrees needs width/step at most
// 199, so sainc must be at least 180/199, about 0.905. The default 5 gives 36 steps. A
// golden-section search (gsflag 1) has no such bound. In fblarc05_is each zero x_is entry takes
// its standard strength. fbbahei's nstress comes from the vector's length: 3, 4 or 6.
static const RoutineDef fibre_defs[] = {
    QW_ROUTINE("fblarc05",
               "rfb: out d; s11: d; s22: d; s33: d; s12: d; s13: d; s23: d; xt11: d; xc11: d; xt22: d; xc22: d; "
               "x12: d; g12: d {past s22 - s11 = 0.8 g12 the ply has kinked}; a0: d = 53.0 {degrees}; "
               "sainc: d = 5.0 {degrees, at least 180/199 for a scan}; "
               "gsflag: i = 0 {1 golden-section search, else stepped scan}; "
               "fcl: i = 0 {non-zero gives 0 under compression}",
               FBLaRC05),
    QW_ROUTINE("fblarc05_is",
               "rfb: out d; s11: d; s22: d; s33: d; s12: d; s13: d; s23: d; xt11_std: d; xc11_std: d; "
               "xt22_std: d; x23_std: d; x12_std: d; g12: d {past s22 - s11 = 0.8 g12 the ply has kinked}; "
               "a0: d = 53.0 {degrees}; "
               "sainc: d = 5.0 {degrees, at least 180/199 for a scan}; "
               "gsflag: i = 0 {1 golden-section search, else stepped scan}; "
               "fcl: i = 0 {non-zero gives 0 under compression}; "
               "x_is: d(9) = 0 {(Xt, Yt, Zt, Xc, -, -, S12, S13, S23), 0 takes the standard value}",
               FBLaRC05_is),
    QW_ROUTINE("fblarc04",
               "rfb: out d; s11: d; s22: d; s33: d; s12: d; s13: d; s23: d; xt11: d; xc11: d; xt22: d; xc22: d; "
               "x12: d; e11: d; e22: d; g12: d {past s22 - s11 = 0.8 g12 the ply has kinked}; nu12: d; "
               "gc: d(2) = (0, 0) {(GIc, GIIc), 0.35 as ratio unless both "
               "non-zero}; a0: d = 53.0 {degrees}; fcl: i = 0 {non-zero gives 0 under compression}",
               FBLaRC04),
    QW_ROUTINE("fbchangchang", "rfb: out d; s11: d; s12: d; xt11: d; xc11: d; x12: d", FBChangChang),
    QW_ROUTINE("fbhashin", "rfb: out d; s11: d; s12: d; s13: d; xt11: d; xc11: d; x12: d; x13: d; alpha: d = 1.0",
               FBHashin),
    QW_ROUTINE("fbchristensen", "rfb: out d; s11: d; s22: d; s33: d; xt11: d; xc11: d", FBChristensen),
    QW_ROUTINE("fbbahei",
               "rfb: out d; stressvector: d(:) {(s11, s22, s12), (s11, s22, s33, s12) or Nye 6-vector}; xlnorm: d; "
               "xtnorm: d; xlshear: d; xtshear: d; mu: d; nstress: i = shape(stressvector, 0); "
               "failmode: inout i = -1 {1 fibre, 2 longitudinal shear, 3 transverse shear, 4 transverse tension}",
               FBBahei),
};

// static, because only this file's tables list refers to it.
static const RoutineTable fbcollection_criteria{fibre_defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&fbcollection_criteria};

// extern gives the const namespace definition external linkage, so other files can name it.
extern const NamespaceDef ns_fbcollection = {"fbcollection", {}, tables};

}  // namespace qw::py
