// Vector and matrix products. Results are separate arrays, overwritten.
#pragma once

#include "core/native.hpp"

namespace qw {

// c(l,m) = a(l,n) b(n,m), skipping every term whose factor from b is zero.
void MatrixProduct(const Real* a, const Real* b, Real* c, const Int* l, const Int* n, const Int* m);
// c(n) = a(n,m) b(m).
void MatrixVectorProduct(const Real* a, const Real* b, Real* c, const Int* n, const Int* m);
// c(n) = a(m)^T b(m,n).
void VectorMatrixProduct(const Real* a, const Real* b, Real* c, const Int* n, const Int* m);
// c(n) = S b(n), S symmetric with its upper triangle packed row by row in a(m).
void LUMatrixVectorProduct(const Real* a, const Real* b, Real* c, const Int* m, const Int* n);
void DotProduct(const Real* a, const Real* b, Real* c, const Int* l);
// c(m,n) = a b^T.
void DyadenProduct(const Real* a, const Real* b, Real* c, const Int* m, const Int* n);
void KroneckerProduct(const Real* a, const Real* b, Real* ab, const Int* ma, const Int* na,
                      const Int* pb, const Int* qb);
// Entrywise product and quotient; 0 where either operand is zero.
void HadamardProduct(const Real* a, const Real* b, Real* c, const Int* l, const Int* n);
void HadamardDivision(const Real* a, const Real* b, Real* c, const Int* l, const Int* n);
void CrossProduct(const Real* a, const Real* b, Real* c);
void ScalarTripleProduct(const Real* a, const Real* b, const Real* c, Real* d);
void VectorTripleProduct(const Real* a, const Real* b, const Real* c, Real* d);

}  // namespace qw
