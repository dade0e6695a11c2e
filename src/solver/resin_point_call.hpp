// The working values of one call of the resin material point, shared by its
// law evaluation and its fatigue stage.
#pragma once

#include <array>

#include "core/array_view.hpp"
#include "core/native.hpp"

namespace qw::resin_point {

inline constexpr Int kStateUsed = 22;
// Law 4 keeps its equivalent plastic strain in an entry of its own, apart
// from the cycle entries that the fatigue stage writes.
inline constexpr Int kPlasticStrainEntry = 14;

struct Call {
  View<Real, 1> statev;
  Int law = 0;
  Int noel = 0;
  bool debug = false;
  Int kinc = 0;
  Int step = 1;               // jstep(1)
  const Real* time = nullptr;
  Real dtime = 0.0;
  Real temp = 0.0;
  bool fatigue = false;
  Int stepflag = 0;           // 1 when the step column flags a fatigue step
  Real n = 1.0, dn = 1.0;     // cycle number and cycle jump
  Real eqplast = 0.0;         // law 4: equivalent plastic strain at the start of the increment
  Real life = 0.0, d = 0.0;
  Real e = 0.0, nu = 0.0, num = 0.0, gamma = 0.0, degr = 0.0;
  Real xt = 0.0, xc = 0.0, np = 0.0, a_woehler = 0.0, exp_woehler = 0.0;
  std::array<Real, 12> peprops{}, degpeprops{};
  std::array<Real, 9> psprops{}, degpsprops{};
  std::array<Real, 6> de{};
  std::array<Real, 9> df{};
  Real regularization[2] = {0.0, 0.0};
};

// The isotropic 12-value set (e, e, e, G, G, G, nu x 6) that the law-7
// degradation starts from.
std::array<Real, 12> isotropic_set(const Call& c);

// Degradation of laws 0-6 by the failure index d and the life used: the
// moduli by the residual factor, the Poisson ratios as the isotropic pair's.
void degrade_isotropic(Call& c);

// Viscously regularised sudden degradation of law 7 with mode values `modes`,
// the Poisson ratios of degpeprops then set to nu.
void degrade_orthotropic(Call& c, Real modes);

// The fatigue stage at the end of a call (cycle completion, life, jumps).
void fatigue_stage(Call& c);

}  // namespace qw::resin_point
