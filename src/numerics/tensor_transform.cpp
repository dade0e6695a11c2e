/*
 * Contracts, changes the base of and rotates 3 x 3 and 3 x 3 x 3 x 3 tensors stored column-major.
 * Each tensor is read through View or mat with 1-based indices. A rotation builds one 3 x 3 matrix
 * R about n0, or about the 1-axis when n0 is null, and applies R^T to every index of the tensor.
 * The base change instead chains the shown matrix helpers, multiplying by the transpose of tbase
 * and then by tbase.
 */
#include "numerics/tensor_transform.hpp"

#include "core/array_view.hpp"
#include "numerics/arithmetic_forms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/rotation.hpp"

namespace qw {

namespace {

using Tensor4 = View<Real, 4>;
using ConstTensor4 = View<const Real, 4>;

// Axis used when the caller passes no n0.
constexpr Real kFirstAxis[3] = {1.0, 0.0, 0.0};

void rotation_about(Real* trot, const Real* angle_r, const Real* n0) {
  GetRotationMatrix(trot, n0 ? n0 : kFirstAxis, angle_r);
}

}  // namespace

void tensormultiplication(const Real* t_4th, const Real* t_2nd, Real* out_2nd) {
  ConstTensor4 C(t_4th, 3, 3, 3, 3);
  auto A = mat(t_2nd, 3, 3);
  // out_2nd must not share storage with t_2nd: out(i,j) is zeroed before sums that still read A.
  auto out = mat(out_2nd, 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) {
      out(i, j) = 0.0;
      for (Int l = 1; l <= 3; ++l)
        for (Int k = 1; k <= 3; ++k) out(i, j) += C(i, j, k, l) * A(k, l);
    }
}

void TensorTransformation2nd(const Real* tensin, Real* tensout, const Real* tbase) {
  Real tbase_t[9], w[9];
  const Int three = 3;
  MatrixTranspose(tbase, tbase_t, &three, &three);
  // w = tensin T^T is formed first, so tensin is fully read before tensout is written.
  MatrixProduct(tensin, tbase_t, w, &three, &three, &three);
  MatrixProduct(tbase, w, tensout, &three, &three, &three);
}

void TensorRotation2nd(const Real* input_2nd, Real* output_2nd, const Real* angle_r, const Real* n0) {
  Real trot[9];
  rotation_about(trot, angle_r, n0);
  auto R = mat(trot, 3, 3);
  auto A = mat(input_2nd, 3, 3);
  auto out = mat(output_2nd, 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) {
      Real sum = 0.0;
      for (Int l = 1; l <= 3; ++l)
        for (Int k = 1; k <= 3; ++k) sum += R(k, i) * R(l, j) * A(k, l);
      out(i, j) = sum;
    }
}

void TensorRotation4th(const Real* input_4th, Real* output_4th, const Real* angle_r, const Real* n0) {
  Real trot[9];
  rotation_about(trot, angle_r, n0);
  auto R = mat(trot, 3, 3);
  ConstTensor4 C(input_4th, 3, 3, 3, 3);
  Tensor4 out(output_4th, 3, 3, 3, 3);
  for (Int l = 1; l <= 3; ++l)
    for (Int k = 1; k <= 3; ++k)
      for (Int j = 1; j <= 3; ++j)
        for (Int i = 1; i <= 3; ++i) {
          Real sum = 0.0;
          for (Int s = 1; s <= 3; ++s)
            for (Int r = 1; r <= 3; ++r)
              for (Int q = 1; q <= 3; ++q)
                for (Int p = 1; p <= 3; ++p)
                  sum += R(p, i) * R(q, j) * R(r, k) * R(s, l) * C(p, q, r, s);
          out(i, j, k, l) = sum;
        }
}

}  // namespace qw
