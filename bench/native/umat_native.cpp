// umat_lamina called natively against a hand-written update of the same
// physics (3D orthotropic stiffness from nine constants, secant stress and
// energy from the total strain), to see what the library's own layers cost.
// Built and run by bench/bench_native.sh.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "../floor/lamina_update.h"
#include "interleaved.hpp"
#include "solver/lamina_points.hpp"

namespace {

using qw::Int;
using qw::Real;

// The update written out for six components.
void hand_update(Real* stress, Real* statev, Real* ddsdde, Real* sse, const Real* stran, const Real* dstran,
                 const Real* p, Int nstatv) {
  *sse = qw_hand_lamina_update(stress, ddsdde, stran, dstran, p);
  if (nstatv > 5) std::copy_n(stress, 6, statev);
}

}  // namespace

int main() {
  const Int ndi = 3, nshr = 3, ntens = 6, nstatv = 8, nprops = 9, noel = 1, npt = 1, kslay = 0, kspt = 0, kinc = 1;
  const Int jstep[4] = {1, 1, 0, 0};
  Real props[9] = {140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3};
  Real stress[6] = {}, statev[8] = {}, ddsdde[36] = {}, sse = 0, spd = 0, scd = 0, rpl = 0, ddsddt[6] = {},
       drplde[6] = {}, drpldt = 0, stran[6] = {1e-4, 1e-4, 1e-4, 1e-4, 1e-4, 1e-4},
       dstran[6] = {1e-5, 1e-5, 1e-5, 1e-5, 1e-5, 1e-5}, time[2] = {0, 1}, dtime = 0.1, temp = 20, dtemp = 0,
       predef[1] = {}, dpred[1] = {}, coords[3] = {}, drot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, pnewdt = 1, celent = 1,
       dfgrd0[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, dfgrd1[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  char materl[80];
  std::fill_n(materl, 80, ' ');
  auto ours = [&] {
    qw::umat_lamina(stress, statev, ddsdde, &sse, &spd, &scd, &rpl, ddsddt, drplde, &drpldt, stran, dstran, time,
                    &dtime, &temp, &dtemp, predef, dpred, materl, &ndi, &nshr, &ntens, &nstatv, props, &nprops,
                    coords, drot, &pnewdt, &celent, dfgrd0, dfgrd1, &noel, &npt, &kslay, &kspt, jstep, &kinc, 80);
    asm volatile("" ::: "memory");
  };
  auto hand = [&] {
    hand_update(stress, statev, ddsdde, &sse, stran, dstran, props, nstatv);
    asm volatile("" ::: "memory");
  };
  ours();
  Real check[6];
  std::copy_n(stress, 6, check);
  const auto [best_ours, best_hand] = best_interleaved(ours, hand, 5000, 1000);
  Real worst = 0.0;
  for (int i = 0; i < 6; ++i) worst = std::max(worst, std::abs(check[i] - stress[i]) / std::abs(stress[i]));
  const double ratio = best_ours / best_hand, goal = 1.3;
  std::printf("umat_lamina natively: %.1f ns per call; hand-written update: %.1f ns; ratio %.2f, goal %.1f: %s"
              " (stresses agree to %.1e)\n",
              best_ours, best_hand, ratio, goal, ratio <= goal ? "met" : "not met", worst);
  return 0;
}
