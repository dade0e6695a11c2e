/*
 * Fills shape-function matrices with one row per node, viewed column by column through mat(), by
 * calling each element's value and derivative routines node by node. Because those routines take
 * every argument by address, the selector constants below and the loop counter are passed as
 * pointers.
 */
#include "elements/shape_matrices.hpp"

#include "core/array_view.hpp"
#include "elements/shape_hex8.hpp"
#include "elements/shape_quad4.hpp"
#include "elements/shape_quad8.hpp"
#include "elements/shape_tria6.hpp"

namespace qw {

namespace {

// Selector values with static storage, so their addresses can be handed to the per-node routines.
constexpr Int kXi = 1, kEta = 2, kZeta = 3;

// The six columns of a quadratic surface element with node functions sf,
// first derivatives d1 and second derivatives d2.
template <class SF, class D1, class D2>
void fill_quadratic(const Real* xi, const Real* eta, Real* nshape, Int nnodes, SF sf, D1 d1, D2 d2) {
  // nshape must hold nnodes * 6 values; row i holds node i and the columns follow the order the
  // header lists.
  auto n = mat(nshape, nnodes, 6);
  for (Int i = 1; i <= nnodes; ++i) {
    // &i passes the loop counter itself as the node number, which always lies in range.
    n(i, 1) = sf(xi, eta, &i);
    n(i, 2) = d1(xi, eta, &i, &kXi);
    n(i, 3) = d1(xi, eta, &i, &kEta);
    n(i, 4) = d2(xi, eta, &i, &kXi, &kXi);
    n(i, 5) = d2(xi, eta, &i, &kEta, &kEta);
    n(i, 6) = d2(xi, eta, &i, &kXi, &kEta);
  }
}

}  // namespace

void Quad4ShapeFunMatrix(const Real* xi, const Real* eta, Real* nshape) {
  auto n = mat(nshape, 4, 3);
  for (Int i = 1; i <= 4; ++i) {
    n(i, 1) = Quad4SF(xi, eta, &i);
    n(i, 2) = Quad4FirstDerivSF(xi, eta, &i, &kXi);
    n(i, 3) = Quad4FirstDerivSF(xi, eta, &i, &kEta);
  }
}

void Tria6ShapeFunMatrix(const Real* xi, const Real* eta, Real* nshape) {
  fill_quadratic(xi, eta, nshape, 6, Tria6SF, Tria6FirstDerivSF, Tria6SecondDerivSF);
}

void Quad8ShapeFunMatrix(const Real* xi, const Real* eta, Real* nshape) {
  fill_quadratic(xi, eta, nshape, 8, Quad8SF, Quad8FirstDerivSF, Quad8SecondDerivSF);
}

void Hex8ShapeFunMatrix(const Real* xi, const Real* eta, const Real* zeta, Real* nshape) {
  auto n = mat(nshape, 8, 9);
  for (Int i = 1; i <= 8; ++i) {
    n(i, 1) = Hex8SF(xi, eta, zeta, &i);
    n(i, 2) = Hex8FirstDerivSF(xi, eta, zeta, &i, &kXi);
    n(i, 3) = Hex8FirstDerivSF(xi, eta, zeta, &i, &kEta);
    n(i, 4) = Hex8FirstDerivSF(xi, eta, zeta, &i, &kZeta);
    // The pure second derivatives of a trilinear function vanish, so they are written as zero
    // without calling Hex8SecondDerivSF.
    for (Int c = 5; c <= 7; ++c) n(i, c) = 0.0;
    n(i, 8) = Hex8SecondDerivSF(xi, eta, zeta, &i, &kXi, &kEta);
    // Only the xi-eta and xi-zeta mixed terms are stored; d2N/deta dzeta has no column.
    n(i, 9) = Hex8SecondDerivSF(xi, eta, zeta, &i, &kXi, &kZeta);
  }
}

}  // namespace qw
