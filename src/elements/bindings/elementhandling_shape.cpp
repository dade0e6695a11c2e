/*
 * Exposes shape-function matrices for quad4, tria6, quad8 and hex8 at given natural coordinates,
 * each output size fixed in its spec; the elementhandling namespace lists this table third.
 */
#include "elements/shape_matrices.hpp"
#include "python/binding.hpp"

namespace qw::py {

static const RoutineDef defs[] = {
    QW_ROUTINE("quad4shapefunmatrix", "xi: d; eta: d; nshape: out d(4,3)", Quad4ShapeFunMatrix),
    QW_ROUTINE("tria6shapefunmatrix", "xi: d; eta: d; nshape: out d(6,6)", Tria6ShapeFunMatrix),
    QW_ROUTINE("quad8shapefunmatrix", "xi: d; eta: d; nshape: out d(8,6)", Quad8ShapeFunMatrix),
    QW_ROUTINE("hex8shapefunmatrix", "xi: d; eta: d; zeta: d; nshape: out d(8,9)", Hex8ShapeFunMatrix),
};

extern const RoutineTable elementhandling_shape{defs};

}  // namespace qw::py
