/*
 * Exposes element and section reference-orientation lookups, getabqelementorientation, element
 * lengths for hex8, quad4 and truss3 elements, and the truss3 transformation matrix. It is the
 * seventh table of the elementhandling namespace.
 */
#include "python/binding.hpp"
#include "elements/element_lengths.hpp"
#include "elements/reference_data.hpp"

namespace qw::py {

// Only nplies and nsec of getelementreforientation come from array extents (plyorientation's).
// Every other size here is fixed in its spec; for example, hex8 coordinates are always d(3,8).
static const RoutineDef defs[] = {
    QW_ROUTINE("getelementreforientation",
               "istatus: out i; ind: i; t: d(3,3); tdirect: d(3,3); plyorientation: d(nplies,nsec); noel: i; kspt: i; "
               "layid: i; secid: i; nplies: i = shape(plyorientation, 0); nsec: i = shape(plyorientation, 1); nextid: i",
               GetElementRefOrientation),
    QW_ROUTINE("getelementreferencedata", "nshell: out i; ierror: out i; ind: i", GetElementReferenceData),
    QW_ROUTINE("getabqelementorientation", "getabqelementorientation: ret d; rm: d(3); tdirect: d(3,3)",
               GetABQElementOrientation),
    QW_ROUTINE("getsectionreforientation", "theta: out d; so: d(3); nvector: d(3); r12: d(3)", GetSectionRefOrientation),
    QW_ROUTINE("gethex8elemlength", "elemlength: out d(3); matcos: d(3,3); nodalcoord: d(3,8)", GetHex8ElemLength),
    QW_ROUTINE("getquad4elemlength", "elemlength: out d(3); tdirect: d(3,3); nodalcoord: d(3,4)", GetQuad4ElemLength),
    QW_ROUTINE("gettruss3elemlength", "elemlength: out d; nodalcoord: d(3,2)", GetTruss3ElemLength),
    QW_ROUTINE("gettruss3transformationmatrix", "te: out d(2,6); nodalcoord: d(3,2)", GetTruss3TransformationMatrix),
};

extern const RoutineTable elementhandling_reference{defs};

}  // namespace qw::py
