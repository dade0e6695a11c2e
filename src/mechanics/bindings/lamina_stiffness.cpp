/*
 * Binds the lamina stiffness, compliance and stress-update routines as lamina_stiffness, the first
 * table of lamina.cpp's namespace. getnyeproperties writes the nine-entry vector that
 * getnyestiffnessmatrix and getnyecompliancematrix read as props d(9), as does getnyeoffaxissc in
 * lamina_transform.
 */
#include "python/binding.hpp"
#include "mechanics/lamina_constants.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/lamina_stress_update.hpp"

namespace qw::py {

// ntens has no default in the stiffness and compliance builders, so the caller sets the matrix
// size; psflag defaults to 1. getstressvector and getspecificstrainenergy update stress and sse in
// place. Both take ntens from stress, so ddsdde must be ntens by ntens; for example, a 3-entry
// stress needs a 3x3 ddsdde.
static const RoutineDef defs[] = {
    QW_ROUTINE("getnyeproperties", "nyeprops: out d(9); elastic: d(nelastic); nelastic: i = shape(elastic, 0)",
               GetNyeProperties),
    QW_ROUTINE("getnyestiffnessmatrix", "c: out d(ntens,ntens); props: d(9); ntens: i; psflag: i = 1",
               GetNyeStiffnessMatrix),
    QW_ROUTINE("getnyecompliancematrix", "s: out d(ntens,ntens); props: d(9); ntens: i; psflag: i = 1",
               GetNyeComplianceMatrix),
    QW_ROUTINE("getgeneralizednyeonaxissc",
               "sc: out d(ntens,ntens); props: d(nprops); ntens: i; nprops: i = shape(props, 0); scflag: i; "
               "psflag: i = 1; ldflag: b = 0; unsymm: b = 0",
               GetGeneralizedNyeOnAxisSC),
    QW_ROUTINE("getinvariantsfromreducedstiffness",
               "u: out d(5); props: d(nprops); nprops: i = shape(props, 0)", GetInvariantsFromReducedStiffness),
    QW_ROUTINE("getreducednyestiffnessmatrix", "qs: out d(3,3); c: d(6,6); plflag: i = 1",
               GetReducedNyeStiffnessMatrix),
    QW_ROUTINE("getoffaxisshearrigidmatrix", "hoff: out d(2,2); g13: d; g23: d; dangle: d",
               GetOffAxisShearRigidMatrix),
    QW_ROUTINE("getstressvector",
               "stress: inout d(ntens); ddsdde: d(ntens,ntens); strain0: d(ntens); dstrain: d(ntens); ndi: i; "
               "ntens: i = shape(stress, 0); issekant: b; istensor: b",
               GetStressVector),
    QW_ROUTINE("getspecificstrainenergy",
               "sse: inout d; stress: d(ntens); stress0: d(ntens); strain0: d(ntens); dstrain: d(ntens); ndi: i; "
               "ntens: i = shape(stress, 0); issekant: b; istensor: b",
               GetSpecificStrainEnergy),
};

extern const RoutineTable lamina_stiffness{defs};

}  // namespace qw::py
