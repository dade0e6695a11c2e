/*
 * Registers nine routines that move stress, strain and strain-increment data, and tangents,
 * between element layouts (hex, plane strain, plane stress, generic Nye vectors) and the full
 * six-component 3D form, plus the plane-stress eps_zz helper. They form the table that the
 * elementhandling namespace lists second. Each entry pairs the lower-case name it exposes, a
 * parameter spec string and the routine from element_conversion.hpp.
 */
#include "elements/element_conversion.hpp"
#include "python/binding.hpp"

namespace qw::py {

// A braced note naming the six transverse entries, shared by the two specs that take a transverse
// array so the two stay alike. It is undefined right after the table, so the macro does not leak
// past this file.
#define QW_TRANSVERSE_NOTE "{(g13, g23, e33, s13, s23, s33)}"

// A size written as shape(array, axis) is tied to that array's extent instead of being a free
// argument. For example, ncomp is the first extent of stress_nye, so the Nye vectors must all have
// that length.
static const RoutineDef defs[] = {
    QW_ROUTINE("get3dinputfromelem",
               "stress3d: out d(6); strain3d: out d(6); dstrain3d: out d(6); stress_nye: d(ncomp); "
               "strain_nye: d(ncomp); dstrain_nye: d(ncomp); ncomp: i = shape(stress_nye, 0); "
               "transverse: d(6) = ?zeros " QW_TRANSVERSE_NOTE "; itnsflag: i = ?0; itshrflag: i = ?0; "
               "isaxial: b = ?false",
               Get3DInputFromElem),
    QW_ROUTINE("get3dstressfromhex",
               "stress: d(6); stran: d(6); dstran: d(6); stress3d: out d(6); stran3d: out d(6); "
               "dstran3d: out d(6)",
               Get3DStressFromHex),
    QW_ROUTINE("get3dstressfromplanestrain",
               "stress: d(4); stran: d(4); dstran: d(4); stress3d: out d(6); stran3d: out d(6); "
               "dstran3d: out d(6); isaxial: b",
               Get3DStressFromPlaneStrain),
    QW_ROUTINE("get3dstressfromplanestress",
               "stress: d(3); stran: d(3); dstran: d(3); transverse: d(6) " QW_TRANSVERSE_NOTE "; "
               "stress3d: out d(6); stran3d: out d(6); dstran3d: out d(6); itnsflag: i; itshrflag: i",
               Get3DStressFromPlaneStress),
    QW_ROUTINE("getelemoutputfrom3d",
               "stresselem: out d(n); tangentelem: out d(n,n); stress3d: d(6); tangent3d: d(6,6); n: i; "
               "isaxial: b = ?false",
               GetElemOutputFrom3D),
    QW_ROUTINE("gethexoutputfrom3d",
               "stresshex: out d(6); tangenthex: out d(6,6); stress3d: d(6); tangent3d: d(6,6)",
               GetHexOutputFrom3D),
    QW_ROUTINE("getplanestrainoutputfrom3d",
               "stresspl: out d(4); tangentpl: out d(4,4); stress3d: d(6); tangent3d: d(6,6); "
               "isaxial: b = ?false",
               GetPlaneStrainOutputFrom3D),
    QW_ROUTINE("getplanestressoutputfrom3d",
               "stressps: out d(3); tangentps: out d(3,3); stress3d: d(6); tangent3d: d(6,6)",
               GetPlaneStressOutputFrom3D),
    QW_ROUTINE("getplanestressepszz",
               "getplanestressepszz: ret d; e33: d; nu31: d; nu32: d; s11: d; s22: d",
               GetPlaneStressEpsZZ),
};

#undef QW_TRANSVERSE_NOTE

extern const RoutineTable elementhandling_conversion{defs};

}  // namespace qw::py
