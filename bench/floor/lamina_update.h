/* umat_lamina's physics written by hand for six stress components, shared by
 * the floor module (floor.c) and the native benchmark (native/umat_native.cpp):
 * the orthotropic stiffness c (6x6, column-major) from the nine elastic
 * constants p, the secant stress from the total strain stran + dstran, and
 * the energy 0.5 stress . strain, which it returns. Plain C, for both. */
#ifndef QW_BENCH_LAMINA_UPDATE_H
#define QW_BENCH_LAMINA_UPDATE_H

#include <string.h>

static inline double qw_hand_lamina_update(double* stress, double* c, const double* stran, const double* dstran,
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
