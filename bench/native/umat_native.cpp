// umat_lamina called natively against a hand-written point of the same
// physics (3D orthotropic stiffness from nine constants, secant stress and
// energy from the total strain) that refuses non-finite input as every
// material point of the library does, to see what the library's own layers
// cost. For information also the hand-written update without the check, and
// what the check costs each. Built and run by bench/bench_native.sh.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "../floor/lamina_update.h"
#include "agreement.hpp"
#include "interleaved.hpp"
#include "solver/lamina_points.hpp"
#include "solver/point_input_checks.hpp"

namespace {

using qw::Int;
using qw::Real;

// The update written out for six components; the state takes the stresses
// (from a local copy: a copy between the arguments, which might overlap,
// would go through memmove).
void hand_update(Real* stress, Real* statev, Real* ddsdde, Real* sse, const Real* stran, const Real* dstran,
                 const Real* p, Int nstatv) {
  Real s[6];
  *sse = qw_hand_lamina_update(s, ddsdde, stran, dstran, p);
  std::copy_n(s, 6, stress);
  if (nstatv > 5) std::copy_n(s, 6, statev);
}

// The point: the update, or the refusal of input that is not finite.
void hand_point(Real* stress, Real* statev, Real* ddsdde, Real* sse, const Real* stran, const Real* dstran,
                const Real* p, Int nstatv) {
  if (qw_hand_lamina_inputs_finite(stress, stran, dstran, statev, nstatv, p))
    hand_update(stress, statev, ddsdde, sse, stran, dstran, p, nstatv);
  else
    qw_hand_lamina_refuse(stress, ddsdde);
}

}  // namespace

int main() {
  const Int ndi = 3, nshr = 3, ntens = 6, nstatv = 8, nprops = 9, noel = 1, npt = 1, kslay = 0, kspt = 0, kinc = 1;
  const Int jstep[4] = {1, 1, 0, 0};
  Real props[9] = {140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3};
  Real spd = 0, scd = 0, rpl = 0, ddsddt[6] = {}, drplde[6] = {}, drpldt = 0,
       stran[6] = {1e-4, 1e-4, 1e-4, 1e-4, 1e-4, 1e-4}, dstran[6] = {1e-5, 1e-5, 1e-5, 1e-5, 1e-5, 1e-5},
       time[2] = {0, 1}, dtime = 0.1, temp = 20, dtemp = 0, predef[1] = {}, dpred[1] = {}, coords[3] = {},
       drot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, pnewdt = 1, celent = 1, dfgrd0[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1},
       dfgrd1[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  char materl[80];
  std::fill_n(materl, 80, ' ');
  // What a point owns: the values it reads and writes in place.
  struct Point {
    Real stress[6], statev[8], ddsdde[36], sse;
  };
  auto ours = [&](Point& q) {
    qw::umat_lamina(q.stress, q.statev, q.ddsdde, &q.sse, &spd, &scd, &rpl, ddsddt, drplde, &drpldt, stran, dstran,
                    time, &dtime, &temp, &dtemp, predef, dpred, materl, &ndi, &nshr, &ntens, &nstatv, props, &nprops,
                    coords, drot, &pnewdt, &celent, dfgrd0, dfgrd1, &noel, &npt, &kslay, &kspt, jstep, &kinc, 80);
  };
  auto hand = [&](Point& q) { hand_point(q.stress, q.statev, q.ddsdde, &q.sse, stran, dstran, props, nstatv); };
  auto hand_unchecked = [&](Point& q) {
    hand_update(q.stress, q.statev, q.ddsdde, &q.sse, stran, dstran, props, nstatv);
  };
  auto our_check = [&](Point& q) {
    qw::check_point_inputs(q.stress, q.ddsdde, ntens, stran, dstran, q.statev, nstatv, "umat_lamina",
                           {.props = props, .nprops = nprops});
  };

  // Each timed call works on a point of its own, over and over.
  auto repeated = [](auto call) {
    return [call, q = Point{}]() mutable {
      call(q);
      asm volatile("" ::: "memory");
    };
  };
  const auto [best_ours, best_hand, best_unchecked, best_check] =
      best_of_each(5000, 1000, repeated(ours), repeated(hand), repeated(hand_unchecked), repeated(our_check));

  Point a{}, b{};
  ours(a);
  hand(b);
  // Each stress sums six products of the stiffness, built from the nine
  // constants in a few dozen operations: the two paths may differ by some ulp
  // of the largest stress, far below the tolerance.
  const Real tolerance = 1e-13;
  Real scale = 0.0;
  for (int i = 0; i < 6; ++i) scale = std::max(scale, std::abs(b.stress[i]));
  const Real worst = largest_gap(a.stress, b.stress, 6, scale);
  const bool agree = worst <= tolerance;

  // Both refuse a non-finite value alike: the same stress, tangent, state and
  // energy, bit for bit (ours records the fault besides).
  auto answer = [&](auto call, int place, Real value) {
    Point q;
    std::fill_n(q.stress, 6, 1.0);
    std::fill_n(q.statev, 8, 2.0);
    std::fill_n(q.ddsdde, 36, 4.0);
    q.sse = 3.0;
    Real* const spoiled[] = {&q.stress[5], &stran[0], &dstran[3], &q.statev[7]};
    const Real strain = stran[0], increment = dstran[3];
    *spoiled[place] = value;
    call(q);
    stran[0] = strain;
    dstran[3] = increment;
    return q;
  };
  bool alike = true;
  for (int place = 0; place < 4; ++place)
    for (Real value : {std::numeric_limits<Real>::quiet_NaN(), -std::numeric_limits<Real>::infinity()}) {
      const Point x = answer(ours, place, value), y = answer(hand, place, value);
      alike = alike && std::memcmp(&x, &y, sizeof x) == 0;
    }

  const double ratio = best_ours / best_hand, goal = 1.3;
  std::printf("umat_lamina natively: %.1f ns per call; hand-written point with the same input check: %.1f ns;"
              " ratio %.2f, goal %.1f: %s (stresses agree to %.1e, tolerance %.0e: %s; non-finite input refused %s)\n",
              best_ours, best_hand, ratio, goal, ratio <= goal ? "met" : "not met", worst, tolerance,
              agree ? "ok" : "DIFFERENT", alike ? "alike" : "DIFFERENTLY");
  std::printf("  without the check: hand-written update %.1f ns, ratio %.2f; the check costs ours %.1f ns"
              " (called alone), the hand-written point %.1f ns (the difference)\n",
              best_unchecked, best_ours / best_unchecked, best_check, best_hand - best_unchecked);
  return agree && alike ? 0 : 1;
}
