#include "solver/mises_cutoff.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "interp/interp.hpp"
#include "mechanics/hardening_table.hpp"
#include "mechanics/lamina_constants.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/lamina_stress_update.hpp"
#include "mechanics/stress_measures.hpp"
#include "solver/elastic_constant_checks.hpp"
#include "solver/mises_plane_stress.hpp"
#include "solver/missing_material.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

constexpr Int kNewtonLimit = 10;
constexpr Real kTolerance = 1e-6;
constexpr Real kYieldFactor = 1.000001;
// Near-incompressible Poisson ratios, held in single precision.
constexpr Real kNuLow = static_cast<float>(0.4999);
constexpr Real kNuHigh = static_cast<float>(0.5001);
constexpr Real kNuCapped = static_cast<float>(0.499);

// 1 once any point of the job has passed the cut-off; cleared at job end so
// that one job does not change the next.
Real cutoff_flag = 0.0;

void warn_no_convergence() {
  std::printf("\n\n%30s***WARNING - PLASTICITY ALGORITHM DID NOT CONVERGE AFTER %3d ITERATIONS\n", "",
              kNewtonLimit);
  std::fflush(stdout);
}

// The state of a point with n stress components: the elastic strains, the
// plastic strains, then the equivalent plastic strain.
struct HailState {
  VecView<Real> s;
  Int n;
  Real& elastic(Int k) const { return s(k); }
  Real& plastic(Int k) const { return s(n + k); }
  Real& eqplas() const { return s(2 * n + 1); }
};

// The slope of the piecewise linear yield stress of table(nvalue, 2) on the
// row interval a growing plastic strain enters; zero past the last row, and
// zero on an interval whose strains do not rise (a table the hardening
// routine refuses, with its yield stress 0 and slope 0).
Real interpolated_slope(const Real* table, Int nvalue, Real strain) {
  const auto T = mat(table, nvalue, 2);
  for (Int k = 1; k < nvalue; ++k)
    if (strain < T(k + 1, 2))
      return T(k + 1, 2) > T(k, 2) ? (T(k + 1, 1) - T(k, 1)) / (T(k + 1, 2) - T(k, 2)) : 0.0;
  return 0.0;
}

// Fills table(nvalue, 2) from the rows of props (yield stress, plastic
// strain) from entry 4 on. A table whose strains do not rise strictly, that
// holds a negative yield stress, or whose first yield stress is not positive
// (it is also the job's cut-off; at 0 the return finds no yield surface) is
// refused (level -2) and false returned.
bool hardening_table_usable(std::vector<Real>& table, const VecView<const Real>& P, Int nvalue) {
  const auto T = mat(table.data(), nvalue, 2);
  for (Int k = 1; k <= nvalue; ++k) {
    T(k, 1) = P(2 * k + 2);
    T(k, 2) = P(2 * k + 3);
    if (k == 1 && !(T(k, 1) > 0.0)) {
      record_error(kError, "First yield stress (property 4) not positive", " in umat_hail.", {4, 0},
                   {T(k, 1), 0.0});
      return false;
    }
    if (T(k, 1) < 0.0) {
      const Int place = 2 * k + 2;
      record_error(kError, "Negative yield stress (property " + std::to_string(place) + ")", " in umat_hail.",
                   {place, 0}, {T(k, 1), 0.0});
      return false;
    }
  }
  if (!r8vec_ascends_strictly(&nvalue, &T(1, 2))) {
    record_error(kError, "Hardening table strains not strictly increasing", " in umat_hail.");
    return false;
  }
  return true;
}

}  // namespace

void reset_hydrostatic_cutoff() { cutoff_flag = 0.0; }

void umat_hail(Real* stress, Real* statev, Real* ddsdde, Real* /*sse*/, Real* spd, Real* /*scd*/, Real* /*rpl*/,
               Real* /*ddsddt*/, Real* /*drplde*/, Real* /*drpldt*/, const Real* /*stran*/, const Real* dstran,
               const Real* /*time*/, const Real* /*dtime*/, const Real* /*temp*/, const Real* /*dtemp*/,
               const Real* /*predef*/, const Real* /*dpred*/, const char* /*materl*/, const Int* ndi,
               const Int* nshr, const Int* ntens, const Int* nstatv, const Real* props, const Int* nprops,
               const Real* /*coords*/, const Real* /*drot*/, Real* /*pnewdt*/, const Real* /*celent*/,
               const Real* /*dfgrd0*/, const Real* /*dfgrd1*/, const Int* /*noel*/, const Int* /*npt*/,
               const Int* /*kslay*/, const Int* /*kspt*/, const Int* /*jstep*/, const Int* /*kinc*/,
               TextLen /*materl_len*/) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "umat_hail")) return;
  if (!check_point_inputs(stress, ddsdde, *ntens, nullptr, dstran, statev, *nstatv, "umat_hail",
                          {.props = props, .nprops = *nprops})) return;
  const Int n = *ntens, nd = *ndi, np = *nprops;
  const bool plastic = np > 2 && props[2] > 0.0;  // a hardening table follows
  const Int nvalue = np > 3 ? (np - 3) / 2 : 0;
  if (!(n == 3 || n == 4 || n == 6) || nd < 1 || nd > 3 || nd > n || np < 2 || *nstatv < 2 * n + 1 ||
      (plastic && nvalue < 1)) {
    record_error(kError, "Unsupported input", " in umat_hail.");
    zero_stress_and_tangent(stress, ddsdde, n);
    return;
  }
  // Rows of (yield stress, plastic strain): a lone value would be dropped.
  if (plastic && np > 3 && (np - 3) % 2 != 0) {
    record_error(kError, "Half a hardening row in " + std::to_string(np) + " properties", " of umat_hail.", {np, 0});
    zero_stress_and_tangent(stress, ddsdde, n);
    return;
  }
  if (has_no_material(props, std::min<Int>(np, 2)))
    return fail_without_material(kNoPropsMaterial, "umat_hail", stress, ddsdde, n);
  const auto P = vec(props, np);
  // Constants of an elastic body; the elastic tangent is built from nu itself.
  if (!check_modulus(P(1), 1, "umat_hail") || !check_poisson_ratio(P(2), 2, "umat_hail"))
    return zero_stress_and_tangent(stress, ddsdde, n);
  // The hardening table: column 1 yield stresses, column 2 plastic strains.
  std::vector<Real> table(2 * static_cast<std::size_t>(plastic ? nvalue : 0));
  if (plastic && !hardening_table_usable(table, P, nvalue)) return zero_stress_and_tangent(stress, ddsdde, n);
  const HailState state{vec(statev, *nstatv), n};
  const auto sig = vec(stress, n);
  auto c = mat(ddsdde, n, n);
  // A step of the update that records an error refuses the point before it
  // writes its state or the job's cut-off (the table read at the plastic
  // strain reached, before the return iterates on it).
  const ErrorWatch watch;

  // The elastic tangent, and the trial stress: the increment taken as elastic.
  const Real e = P(1), nu = P(2);
  Vec<9> constants;
  const Int two = 2;
  GetNyeProperties(constants.data(), props, &two);
  GetNyeStiffnessMatrix(ddsdde, constants.data(), ntens, nullptr);
  const Vec<6> zero{};
  GetStressVector(stress, ddsdde, zero.data(), dstran, ndi, ntens, &kFalse, &kFalse);

  // The strains at the end of an elastic increment; a plastic one moves part
  // of the increment from the elastic to the plastic strains below.
  Real eqplas = state.eqplas();
  const auto deps = vec(dstran, n);
  Vec<6> eelas, eplas;
  for (Int k = 1; k <= n; ++k) {
    eelas(k) = state.elastic(k) + deps(k);
    eplas(k) = state.plastic(k);
  }

  if (plastic) {
    const Real nu_eff = nu > kNuLow && nu < kNuHigh ? kNuCapped : nu;
    const Real eg2 = e / (1.0 + nu_eff), eg = eg2 / 2.0, eg3 = 3.0 * eg, ebulk3 = e / (1.0 - 2.0 * nu_eff);
    auto hardening = [&](Real strain, Real& yield, Real& slope) {
      GetHardeningFromTable(&yield, &slope, &strain, table.data(), &nvalue);
    };
    // The table's slope is smoothed between rows; the plane-stress return
    // needs the slope of the interpolated yield stress itself for its Newton
    // iteration and its tangent.
    auto exact_hardening = [&](Real strain, Real& yield, Real& slope) {
      hardening(strain, yield, slope);
      slope = interpolated_slope(table.data(), nvalue, strain);
    };

    // The Mises and mean stress of the trial stress, and the yield stress and
    // hardening slope at the plastic strain the increment starts from.
    const Real smises = GetMisesStress(stress, ntens);
    const Real shydro = GetTrace(stress, ntens) / 3.0;
    Real syiel0 = 0.0, hard = 0.0;
    hardening(eqplas, syiel0, hard);
    if (watch.met_error()) return zero_stress_and_tangent(stress, ddsdde, n);

    // A trial stress beyond the yield stress returns to the yield surface,
    // with the tangent consistent with that return.
    if (smises > kYieldFactor * syiel0 && n == 3) {
      // Plane stress: s33 stays zero, so the return is not radial.
      const Real slope0 = interpolated_slope(table.data(), nvalue, eqplas);
      const PlaneStressReturn r = mises_plane_stress_return(Vec<3>::from(stress), Mat<3>::from(ddsdde), eqplas,
                                                            syiel0, slope0, exact_hardening, kNewtonLimit,
                                                            kTolerance);
      if (!r.converged) warn_no_convergence();
      for (Int k = 1; k <= 3; ++k) {
        sig(k) = r.stress(k);
        eplas(k) += r.plastic_strain(k);
        eelas(k) -= r.plastic_strain(k);
      }
      r.tangent.to(ddsdde);
      eqplas += r.deqpl;
      *spd = r.deqpl * (syiel0 + r.syield) / 2.0;
    } else if (smises > kYieldFactor * syiel0) {
      // The iteration steps with the table's smoothed slope; the tangent below
      // takes the slope of the yield stress the return lands on.
      Real deqpl = 0.0, syield = syiel0;
      bool converged = false;
      for (Int iteration = 1; iteration <= kNewtonLimit; ++iteration) {
        const Real rhs = smises - eg3 * deqpl - syield;
        deqpl += rhs / (eg3 + hard);
        hardening(eqplas + deqpl, syield, hard);
        if (std::abs(rhs) < kTolerance * syiel0) {
          converged = true;
          break;
        }
      }
      if (!converged) warn_no_convergence();

      Vec<6> flow;
      {
        Vec<6> trial;
        std::copy_n(stress, n, trial.data());
        GetMisesFlow(flow.data(), trial.data(), ntens);
      }
      for (Int k = 1; k <= n; ++k) {
        const bool direct = k <= nd;
        const Real share = direct ? 1.5 : 3.0;
        sig(k) = flow(k) * syield + (direct ? shydro : 0.0);
        eplas(k) += share * flow(k) * deqpl;
        eelas(k) -= share * flow(k) * deqpl;
      }
      eqplas += deqpl;
      *spd = deqpl * (syiel0 + syield) / 2.0;

      // The derivative of the returned stress: the yield stress is linear
      // between rows, so its slope is that of the row interval of eqplas.
      hard = interpolated_slope(table.data(), nvalue, eqplas);
      const Real effg = eg * syield / smises, effg2 = 2.0 * effg, effg3 = 1.5 * effg2;
      const Real efflam = (ebulk3 - effg2) / 3.0;
      const Real effhrd = eg3 * hard / (eg3 + hard) - effg3;
      std::fill_n(ddsdde, static_cast<Long>(n) * n, 0.0);
      for (Int k1 = 1; k1 <= nd; ++k1) {
        for (Int k2 = 1; k2 <= nd; ++k2) c(k2, k1) = efflam;
        c(k1, k1) += effg2;
      }
      for (Int k = nd + 1; k <= n; ++k) c(k, k) = effg;
      for (Int k1 = 1; k1 <= n; ++k1)
        for (Int k2 = 1; k2 <= n; ++k2) c(k2, k1) += effhrd * flow(k2) * flow(k1);
    }

    if (watch.met_error()) return zero_stress_and_tangent(stress, ddsdde, n);
    // Hydrostatic cut-off: once passed anywhere in the job, a fixed hydrostatic state.
    const Real cutoff = P(4);
    if (shydro > cutoff) cutoff_flag = 1.0;
    if (cutoff_flag == 1.0) {
      // The direct components only: in plane stress the third is the shear.
      const Int direct = n == 3 ? 2 : 3;
      std::fill_n(stress, n, 0.0);
      for (Int k = 1; k <= direct; ++k) sig(k) = cutoff;
    }
  }

  // The strains and the equivalent plastic strain of the increment's end.
  for (Int k = 1; k <= n; ++k) {
    state.elastic(k) = eelas(k);
    state.plastic(k) = eplas(k);
  }
  state.eqplas() = eqplas;
}

}  // namespace qw
