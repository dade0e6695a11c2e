// Law 4 of the resin point: the pressure-dependent plasticity of
// getstressfromplastitcity, hardening by the flow curve (a0, a1) at the
// equivalent plastic strain kept in state 14.
//
// With a deviatoric potential (alpha = 0, the von Mises set included) the
// flow curve is read at the plastic strain of the increment's end (backward
// Euler): an outer scalar iteration finds the plastic strain p at which the
// return with a0(p), a1(p) gives the plastic strain p, and the tangent holds
// the hardening. With alpha > 0 the return is a first-order one whatever the
// hardening, and the flow curve is read at the increment's start.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/error_record.hpp"
#include "core/trace_output.hpp"
#include "mechanics/pressure_plasticity.hpp"
#include "mechanics/resin_curves.hpp"
#include "solver/resin_point_call.hpp"

namespace qw::resin_point {

namespace {

namespace e = entry;

// One return of the law from a stress-free start to `trial_strain`: the
// stress, its derivative in the strain, the plastic strain it adds, or the
// fault that keeps it from the yield surface.
struct Return {
  Vec<6> stress;
  Mat<6> tangent;
  Real dp = 0.0;
  std::string fault;
};

// The return with the constants of `plastic` and, with `at` given, the flow
// curve's a0 and a1 at that plastic strain.
Return plastic_return(const Vec<12>& plastic, const Vec<6>& trial_strain, Real p0, const Real* at, Real temp) {
  Vec<8> props;
  for (int i = 1; i <= 8; ++i) props(i) = plastic(i);
  if (at) flow_parameters(props(6), props(7), *at, temp);
  Return r;
  r.fault = plasticity_set_fault(props.data());
  if (!r.fault.empty()) return r;
  const Vec<6> no_strain{};
  Real eqplast = p0;
  r.fault = plasticity_update(r.stress.data(), &eqplast, r.tangent.data(), no_strain.data(), trial_strain.data(),
                              props.data());
  r.dp = eqplast - p0;
  return r;
}

// The compliance of the law on engineering shear strains, on the side
// (tension or compression) of the volumetric strain.
Mat<6> compliance(const Vec<12>& plastic, bool tension) {
  const Real e = tension ? plastic(1) : plastic(2), g = plastic(3), nu = tension ? plastic(4) : plastic(5);
  Mat<6> s{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) s(i, j) = (i == j ? 1.0 : -nu) / e;
  for (int i = 4; i <= 6; ++i) s(i, i) = 1.0 / g;
  return s;
}

// The plastic strain p at the increment's end: p0 + dp(p) = p, by regula
// falsi (Illinois) in a bracket from [p0, p0 + dp(p0)], widened for a
// softening curve. `first` is the return at p0. Empty, or the fault.
std::string end_plastic_strain(Real& p, const Vec<12>& plastic, const Vec<6>& trial_strain, Real p0, Real temp,
                               const Return& first) {
  std::string fault;
  auto residual = [&](Real at) {
    const Return r = plastic_return(plastic, trial_strain, p0, &at, temp);
    if (fault.empty()) fault = r.fault;
    return r.fault.empty() ? p0 + r.dp - at : 0.0;
  };
  Real lo = p0, r_lo = first.dp, hi = p0 + first.dp, r_hi = residual(hi);
  for (int k = 0; k < 60 && fault.empty() && r_hi > 0.0; ++k) {
    lo = hi, r_lo = r_hi;
    hi = p0 + 2.0 * (hi - p0);
    r_hi = residual(hi);
  }
  if (!fault.empty()) return fault;
  if (r_hi > 0.0) return "No plastic strain meets the flow curve";
  p = hi;
  const Real tolerance = 1e-14 * hi;
  int side = 0;
  for (int k = 0; k < 200 && r_hi != 0.0 && hi - lo > tolerance; ++k) {
    const Real at = (lo * r_hi - hi * r_lo) / (r_hi - r_lo);
    const Real r = residual(at);
    if (!fault.empty()) return fault;
    p = at;
    if (std::fabs(r) <= tolerance) break;
    if (r > 0.0) {
      lo = at, r_lo = r;
      if (side == 1) r_hi *= 0.5;
      side = 1;
    } else {
      hi = at, r_hi = r;
      if (side == -1) r_lo *= 0.5;
      side = -1;
      p = hi;
    }
  }
  return {};
}

// The elastic strain (engineering shear) that carries `stress` under the
// elastic constants (Et, Ec, G, nut, nuc, ...) of law 4: those of tension when
// the trace of the stress, and so of the strain, is not negative, else those
// of compression. A modulus that is not positive carries no strain.
Vec<6> law4_elastic_strain(const Vec<6>& stress, const Vec<12>& plastic) {
  const Real trace = stress(1) + stress(2) + stress(3);
  const bool tension = trace >= 0.0;
  const Real e = tension ? plastic(1) : plastic(2), g = plastic(3), nu = tension ? plastic(4) : plastic(5);
  Vec<6> strain{};
  for (int i = 1; i <= 3; ++i) strain(i) = e > 0.0 ? ((1.0 + nu) * stress(i) - nu * trace) / e : 0.0;
  for (int i = 4; i <= 6; ++i) strain(i) = g > 0.0 ? stress(i) / g : 0.0;
  return strain;
}

}  // namespace

void plastic_law(Call& c, const Vec<12>& plastic) {
  // From the state at the start of the increment, also when the failure
  // branch evaluates the law a second time. Its elastic constants change
  // with the sign of the volumetric strain, so the elastic stress is that
  // of the whole elastic strain under the constants of its side, not the
  // old stress plus the increment under the constants at the end: the law
  // is given the elastic strain at the start plus the increment, from a
  // stress-free start. Within the elastic range the stress is then a
  // function of the elastic strain alone; a plastic increment returns from
  // the trial stress of that strain, which is the old stress plus the
  // increment's while the side stays the same.
  const Vec<6> trial_strain = law4_elastic_strain(c.old_stress, plastic) + c.dstran;
  const Real p0 = c.eqplast;
  auto refuse = [&c](const std::string& fault) {
    record_error(kError, fault, " in umat_resin law 4.");
    c.refused = true;
    c.stress = Vec<6>::zero();
    c.tangent = Mat<6>::zero();
  };
  const bool deviatoric = plastic(8) == 0.0;
  Return r;
  {
    const TraceGate gate(c.debug && !deviatoric);
    r = plastic_return(plastic, trial_strain, p0, nullptr, c.temp);
  }
  if (!r.fault.empty()) return refuse(r.fault);
  if (deviatoric) {
    const bool plastic_flow = r.dp > 0.0;
    Real p = p0;
    if (plastic_flow) {
      const TraceGate gate(false);
      if (const std::string fault = end_plastic_strain(p, plastic, trial_strain, p0, c.temp, r); !fault.empty())
        return refuse(fault);
    }
    {
      const TraceGate gate(c.debug);
      r = plastic_return(plastic, trial_strain, p0, plastic_flow ? &p : nullptr, c.temp);
    }
    if (!r.fault.empty()) return refuse(r.fault);
    if (plastic_flow && r.dp > 0.0) {
      // The hardening in the tangent: dsigma/deps + dsigma/dp (dp/deps), the
      // plastic strain at the end moving with the strain by
      // dp/deps = (d dp/deps) / (1 - d dp/dp) at fixed p.
      const TraceGate gate(false);
      const Real h = 1e-6 * std::max(p, 1e-3), up = p + h, down = p - h;
      const Return plus = plastic_return(plastic, trial_strain, p0, &up, c.temp);
      const Return minus = plastic_return(plastic, trial_strain, p0, &down, c.temp);
      if (plus.fault.empty() && minus.fault.empty()) {
        const Vec<6> dsigma_dp = (1.0 / (2.0 * h)) * (plus.stress - minus.stress);
        const Real ddp_dp = (plus.dp - minus.dp) / (2.0 * h);
        const bool tension = trial_strain(1) + trial_strain(2) + trial_strain(3) >= 0.0;
        const Mat<6> s = compliance(plastic, tension);
        const Vec<6> ep = trial_strain - s * r.stress;  // engineering shears
        Vec<6> weighted = ep;
        for (int i = 4; i <= 6; ++i) weighted(i) *= 0.5;
        // d dp / deps = ep^T W (I - S D) / dp
        const Vec<6> ddp_deps = (1.0 / r.dp) * (transpose(Mat<6>::identity() - s * r.tangent) * weighted);
        r.tangent = r.tangent + outer(dsigma_dp, (1.0 / (1.0 - ddp_dp)) * ddp_deps);
      }
    }
  }
  c.stress = r.stress;
  c.tangent = r.tangent;
  c.statev(e::kPlasticStrain) = p0 + r.dp;
}

}  // namespace qw::resin_point
