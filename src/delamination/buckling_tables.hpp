// Constant Ritz matrices of the sublaminate buckling analysis.
//
// The deflection over a delamination is w = sum c_k w0 m_k with
// m = (1, xi, eta, xi eta, xi^2, eta^2) in coordinates normalised by the
// semi-axes; w0 clamps the edge of an ellipse, a rectangle, or a rectangle
// with the lower-order (tangential) edge function. Each routine returns one
// 6 x 6 term: a geometric matrix (kgtype 1|11 xx, 2|22 yy, 3|33 xy) or a
// bending stiffness matrix (kktype 1|11 D11, 2|22 D22, 3|33 D12 + 2 D66,
// 4|16 D16, 5|26 D26). Any other code records an error and leaves zeros.
#pragma once

#include "core/native.hpp"

namespace qw {

void GetKGEllipse(Real* kg, const Int* kgtype);
void GetKGRectangle(Real* kg, const Int* kgtype);
void GetKGRectTang(Real* kg, const Int* kgtype);

void GetKKEllipse(Real* kk, const Int* kktype);
void GetKKRectangle(Real* kk, const Int* kktype);
void GetKKRectTang(Real* kk, const Int* kktype);

}  // namespace qw
