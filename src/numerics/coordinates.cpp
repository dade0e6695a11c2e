/*
 * Geometric operations on points: plane projection, min-max normalisation, polar conversion,
 * scalar projection, unit and difference vectors, and rotation, translation and reflection.
 * Rotation and translation start a 4 x 4 homogeneous matrix from identity4 and apply it through
 * apply_homogeneous. Matrices are addressed through mat with one-based (row, column) indices.
 */
#include "numerics/coordinates.hpp"

#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/rotation.hpp"

namespace qw {

namespace {

constexpr Int kThree = 3, kFour = 4;

// Applies the 4 x 4 homogeneous transform h to the point p, result in out(3).
void apply_homogeneous(const Real* h, const Real* p, Real* out) {
  const Real point[4] = {p[0], p[1], p[2], 1.0};
  Real image[4];
  MatrixVectorProduct(h, point, image, &kFour, &kFour);
  // Every matrix built here keeps 0 0 0 1 as its last row, so w stays 1 and needs no division.
  for (int i = 0; i < 3; ++i) out[i] = image[i];
}

void identity4(Real* h) {
  auto H = mat(h, 4, 4);
  for (Int j = 1; j <= 4; ++j)
    for (Int i = 1; i <= 4; ++i) H(i, j) = (i == j) ? 1.0 : 0.0;
}

}  // namespace

void CoordinateProjection(const Real* u, const Real* v, const Real* p, Real* ppro, const Real* r0) {
  constexpr Real kOrigin[3] = {0.0, 0.0, 0.0};
  const Real* base = r0 ? r0 : kOrigin;
  Real normal[3], offset[3], along = 0.0, nn = 0.0;
  CrossProduct(u, v, normal);
  for (int i = 0; i < 3; ++i) offset[i] = p[i] - base[i];
  DotProduct(offset, normal, &along, &kThree);
  DotProduct(normal, normal, &nn, &kThree);
  // Example: with u = (1,0,0), v = (0,1,0), p = (2,3,5) and no r0, the normal is (0,0,1), along is
  // 5 and nn is 1, so ppro = (2,3,0).
  const Real scale = along / nn;
  for (int i = 0; i < 3; ++i) ppro[i] = p[i] - scale * normal[i];
}

void CoordinateNormalization(const Real* p, Real* pnorm, const Real* interval, const Int* np, const Int* ndim) {
  auto P = mat(p, *np, *ndim);
  auto out = mat(pnorm, *np, *ndim);
  // One minimum and maximum are taken over all entries, so every coordinate shares the same scale.
  // Mapping entries from 2 to 6 onto [0, 1] sends 4 to 0.5.
  Real lowest = kHuge, highest = -kHuge;
  for (Int j = 1; j <= *ndim; ++j)
    for (Int i = 1; i <= *np; ++i) {
      if (P(i, j) < lowest) lowest = P(i, j);
      if (P(i, j) > highest) highest = P(i, j);
    }
  const Real span = interval[1] - interval[0];
  for (Int j = 1; j <= *ndim; ++j)
    for (Int i = 1; i <= *np; ++i) out(i, j) = (P(i, j) - lowest) / (highest - lowest) * span + interval[0];
}

void PolarTransformation(const Real* cartesian, Real* polar, const Int* n, const Real* phi0) {
  const Int nn = *n;
  auto out = vec(polar, nn);
  if (nn < 2) {
    record_error(kError, "Error in PolarTransformation: at least 2 coordinates needed.", {}, {nn, 0});
    for (Int i = 1; i <= nn; ++i) out(i) = 0.0;
    return;
  }
  auto in = vec(cartesian, nn);
  const Real x = in(1), y = in(2);
  out(1) = std::sqrt(x * x + y * y);
  // At the origin the direction is undetermined, so phi0 (0 when absent) is used instead. (0, -2,
  // 7) becomes (2, -pi/2, 7).
  out(2) = (x == 0.0 && y == 0.0) ? opt(phi0, 0.0) : std::atan2(y, x);
  for (Int i = 3; i <= nn; ++i) out(i) = in(i);
}

Real ScalarProjection(const Real* a, const Real* b, const Int* n) {
  Real ab = 0.0;
  DotProduct(a, b, &ab, n);
  // Example: a = (3,4), b = (2,0) gives 6 / 2 = 3.
  return ab / VectorNorm(b, n);
}

void GetUnitVector(Real* xu, const Real* x, const Int* n) {
  const Real length = VectorNorm(x, n);
  for (Int i = 0; i < *n; ++i) xu[i] = x[i] / length;
}

void GetABVector(Real* v, const Real* a, const Real* b, const Int* n) {
  for (Int i = 0; i < *n; ++i) v[i] = b[i] - a[i];
}

void CoordinateRotation(const Real* a, const Real* p, Real* prot, const Real* alpha_d) {
  Real trot[9], h[16];
  const Real alpha_r = *alpha_d * kDeg2Rad;
  GetRotationMatrix(trot, a, &alpha_r);
  identity4(h);
  auto R = mat(trot, 3, 3);
  auto H = mat(h, 4, 4);
  // Only the upper-left block is filled and the fourth column stays zero, so the point turns about
  // the origin with no translation.
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) H(i, j) = R(i, j);
  apply_homogeneous(h, p, prot);
}

void CoordinateTranslation(const Real* a, const Real* p, Real* ptrans) {
  Real h[16];
  identity4(h);
  auto H = mat(h, 4, 4);
  // The fourth column holds a, which the point's w = 1 adds to p.
  for (Int i = 1; i <= 3; ++i) H(i, 4) = a[i - 1];
  apply_homogeneous(h, p, ptrans);
}

void CoordinateReflection(const Real* na, const Real* nb, const Real* p, Real* pref) {
  Real m[9];
  auto M = mat(m, 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i)
      M(i, j) = 2.0 * (na[i - 1] * na[j - 1] + nb[i - 1] * nb[j - 1]) - (i == j ? 1.0 : 0.0);
  MatrixVectorProduct(m, p, pref, &kThree, &kThree);
}

}  // namespace qw
