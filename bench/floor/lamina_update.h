/* umat_lamina's physics written by hand for six stress components, shared by
 * the floor module (floor.c) and the native benchmark (native/umat_native.cpp):
 * the orthotropic stiffness c (6x6, column-major) from the nine elastic
 * constants p, the secant stress from the total strain stran + dstran, and
 * the energy 0.5 stress . strain, which it returns. Like every material point
 * of the library, a point refuses input that is not finite: the check of the
 * values it reads and the answer of a refused point are here too. Plain C,
 * for both. */
#ifndef QW_BENCH_LAMINA_UPDATE_H
#define QW_BENCH_LAMINA_UPDATE_H

#include <stdint.h>
#include <string.h>

/* Each piece is compiled into its caller, as code written by hand in one
 * function would be, whatever the compiler's inlining limits. */
#if defined(__GNUC__)
#define QW_HAND_INLINE static inline __attribute__((always_inline))
#else
#define QW_HAND_INLINE static inline
#endif

/* Adding one to the exponent field of a double carries into the sign bit
 * exactly when the field is all ones: an infinity or a NaN. */
QW_HAND_INLINE uint64_t qw_hand_exponent_carry(const double* x) {
  uint64_t bits;
  memcpy(&bits, x, sizeof bits);
  return (bits & 0x7ff0000000000000u) + 0x0010000000000000u;
}

/* Whether the six stresses, strains and strain increments, the nstatv
 * state variables and the nine properties are all finite: the carries of all
 * values or-ed, the sign bit tested once. */
QW_HAND_INLINE int qw_hand_lamina_inputs_finite(const double* stress, const double* stran, const double* dstran,
                                               const double* statev, long nstatv, const double* props) {
  uint64_t carries = 0;
  for (int i = 0; i < 6; ++i)
    carries |= qw_hand_exponent_carry(stress + i) | qw_hand_exponent_carry(stran + i) |
               qw_hand_exponent_carry(dstran + i);
  for (long i = 0; i < nstatv; ++i) carries |= qw_hand_exponent_carry(statev + i);
  for (int i = 0; i < 9; ++i) carries |= qw_hand_exponent_carry(props + i);
  return (carries >> 63) == 0;
}

/* The answer of a refused point: stress and tangent zero; the state and the
 * energy stay as they came. */
QW_HAND_INLINE void qw_hand_lamina_refuse(double* stress, double* c) {
  memset(stress, 0, 6 * sizeof(double));
  memset(c, 0, 36 * sizeof(double));
}

QW_HAND_INLINE double qw_hand_lamina_update(double* stress, double* c, const double* stran, const double* dstran,
                                           const double* p) {
  const double e1 = p[0], e2 = p[1], e3 = p[2], nu12 = p[3], nu13 = p[4], nu23 = p[5];
  const double nu21 = nu12 * e2 / e1, nu31 = nu13 * e3 / e1, nu32 = nu23 * e3 / e2;
  const double delta = (1.0 - nu12 * nu21 - nu23 * nu32 - nu13 * nu31 - 2.0 * nu12 * nu23 * nu31) / (e1 * e2 * e3);
  memset(c, 0, 36 * sizeof(double));
  c[0] = (1.0 - nu23 * nu32) / (e2 * e3 * delta);
  c[7] = (1.0 - nu13 * nu31) / (e1 * e3 * delta);
  c[14] = (1.0 - nu12 * nu21) / (e1 * e2 * delta);
  c[1] = c[6] = (nu21 + nu23 * nu31) / (e2 * e3 * delta);
  c[2] = c[12] = (nu31 + nu21 * nu32) / (e2 * e3 * delta);
  c[8] = c[13] = (nu32 + nu12 * nu31) / (e1 * e3 * delta);
  c[21] = p[6];
  c[28] = p[7];
  c[35] = p[8];
  double energy = 0.0;
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += c[i + 6 * j] * (stran[j] + dstran[j]);
    stress[i] = s;
    energy += s * (stran[i] + dstran[i]);
  }
  return 0.5 * energy;
}

#endif
