#include "failure/shokrieh_fatigue.hpp"


#include <algorithm>
#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/cycle_parameters.hpp"
#include "core/records/impact.hpp"
#include "core/records/job.hpp"
#include "core/trace_output.hpp"
#include "failure/cycle_counting.hpp"
#include "failure/fatigue_step_time.hpp"
#include "failure/general_criteria.hpp"
#include "failure/matrix_action_plane.hpp"
#include "failure/shokrieh_properties.hpp"
#include "failure/shokrieh_state.hpp"
#include "failure/sudden_degradation.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/lamina_stress_update.hpp"
#include "mechanics/nonlinear_laws.hpp"
#include "numerics/arithmetic_products.hpp"

namespace qw {

namespace shokrieh {

namespace {

namespace e = entry;

// Curve-fitting law of component i: only G12 and G13 follow the nonlinear
// law; the others, and a fully degraded modulus, stay linear.
constexpr Int kLinearLaw = 0;
constexpr Int curve_fit_method(int i) { return (i == 4 || i == 5) ? 1 : kLinearLaw; }
constexpr Real kFailureThresholds[2] = {1.0, 1.0};
constexpr Real kPuckStep = 1.0;   // degrees between the planes the matrix criterion tries

const char kStars[] = "**************************************************";

// The elastic constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) of a
// moduli-first vector.
Vec<9> elastic_constants(const Vec<9>& f) { return {{f(1), f(2), f(3), f(7), f(8), f(9), f(4), f(5), f(6)}}; }

// The loading parameters of the step, or false (with the error recorded) when
// the table has no usable column for it.
bool read_step_parameters(Call& c) {
  namespace row = cycle_row;
  const auto& table = shokriehdata::cycleprops;
  if (!table.allocated() || table.extent(0) < row::kRows || c.kstep < 1 || c.kstep > table.extent(1)) {
    record_error(kError, "No fatigue loading parameters of the step in GetShokrieh");
    return false;
  }
  const Long rows = table.extent(0);
  const auto col = [&](Long r) { return table(r, c.kstep); };
  c.isfatigue = col(row::kFatigueStep) == 1.0;
  c.jumpalgo = nearest_int(col(row::kJumpAlgorithm));
  c.time_periode = col(row::kPeriod);
  c.time_calculation = col(row::kCalculationTime);
  c.nmaxcycles = nearest_int(col(row::kMaxCycles));
  c.njimp_min = col(row::kSmallestJump);
  c.njimp_max = col(row::kLargestJump);
  c.maxcycle = col(row::kLargestCycle);
  c.lim = (c.jumpalgo == 4 && rows == row::kJumpTolerance) ? col(row::kJumpTolerance) : 0.1;
  c.ncycles = nearest_int(col(row::kCalculationTime) / col(row::kPeriod));
  c.period_thousandths = std::round(c.time_periode * 1000.0);
  if (c.isfatigue) c.stepflag = 1;
  if (c.isfatigue && !(c.period_thousandths != 0.0 && std::isfinite(c.period_thousandths))) {
    record_error(kError, "Cycle period of the fatigue step too small in GetShokrieh");
    return false;
  }
  return true;
}

void trace_start(const Call& c, Int idcflag) {
  const auto& table = shokriehdata::cycleprops;
  trace_values("Stress", c.stress, 6);
  trace_values("old_stress", c.old_stress.data(), 6);
  trace_text("Get data from shared arrays");
  trace_values("CycleProps current Step", &table(1, c.kstep), table.extent(0));
  const auto& cycles = shokriehdata::cycles;
  if (cycles.allocated() && cycles.extent(0) > 0 && c.kstep <= cycles.extent(1))
    trace_values("Cycles allocated:", &cycles(1, c.kstep), cycles.extent(0));
  trace_flag("Fatigue?", c.isfatigue);

  trace_text(kStars);
  trace_text(kStars);
  trace_text(" ---------------- START Shokrieh  ----------------");
  trace_int(" -- iDCFlag ", idcflag);
  trace_value(" -- Time ", c.time[0]);
  trace_value(" -- Time + dtime", c.time[0] + c.dtime);
  trace_value(" -- Temp", c.temp + c.dtemp);
  trace_int(" -- Increment ", c.kinc);
  const Vec<6> strain = c.stran + c.dstran;
  trace_values(" -- Strain ", strain.data(), 6);
  trace_values(" -- Stress last ink", c.stress, 6);
  trace_flag(" -- isFatigue", c.isfatigue);
  if (c.time[0] == 0.0) {
    trace_value(" -- Time step ", c.time[0]);
    trace_value(" -- Time total", c.time[1]);
    trace_int(" -- Step No.", c.kstep);
    trace_value(" -- Temp", c.temp + c.dtemp);
    trace_value(" -- Time_Bottom  ", 0.0);   // no cycle extreme times are kept
    trace_value(" -- Time_Peak ", 0.0);
    trace_value(" -- Time_Periode ", c.time_periode);
    trace_value(" -- Time_Calculation ", c.time_calculation);
    trace_int(" -- nCyles", c.ncycles);
    trace_flag(" -- isFatigue", c.isfatigue);
  }
}

// In a cyclic analysis, increment 1 takes the cycle number of the cycle table:
// a new number starts a block and saves the state, the same number again
// restores the saved state.
void cycle_bookkeeping(Call& c, Real* statev_backup) {
  Real njimp_msg = 0.0, n_msg = c.statev(e::kCycle);
  const Int direct = 5;
  CycleCount(&njimp_msg, &n_msg, &c.maxcycle, &c.time[0], &c.time_calculation, &c.time_periode, &c.njimp_min,
             &c.njimp_max, &c.njimp_zul, &c.ncycles, &c.nmaxcycles, &c.kstep, &jobdata::nsteps, &direct,
             &c.stepflag);
  if (c.debug) {
    trace_value("Cycle number from initial statv", c.statev(e::kCycle));
    trace_value("Cycle number from msg-file", n_msg);
  }
  if (n_msg > c.statev(e::kCycle)) {
    if (c.debug) trace_text(" set new cycle number");
    c.statev(e::kBlockSize) = n_msg - c.statev(e::kCycle);
    c.statev(e::kCycle) = n_msg;
    std::copy_n(c.statev.data(), kStateSize, statev_backup);
  } else {
    std::copy_n(statev_backup, kStateSize, c.statev.data());
    if (c.debug) trace_value("this is the same cycle again", c.statev(e::kCycle));
  }
}

void read_state(Call& c) {
  const auto s = c.statev;
  c.n = s(e::kCycle);
  c.g_f = s(e::kFibreIndex);
  c.g_m = s(e::kMatrixIndex);
  c.phi_frac = s(e::kFractureAngle);
  c.njimp = s(e::kBlockSize);
  c.njimp_calc = s(e::kBlockSize);
  for (int i = 1; i <= 6; ++i) {
    c.sig_peak_t(i) = s(e::kPeakTension + i - 1);
    c.sig_bot_t(i) = s(e::kBottomTension + i - 1);
    c.sig_peak_c(i) = s(e::kPeakCompression + i - 1);
    c.sig_bot_c(i) = s(e::kBottomCompression + i - 1);
    c.rellife(i) = s(e::kLifeUsed + i - 1);
    c.de(i) = s(e::kStiffnessFactors + i - 1);
  }
  for (int k = 1; k <= 9; ++k) c.df(k) = s(e::kStrengthFactors + k - 1);
  if (c.kinc == 1) s(e::kLowestTemp) = s(e::kHighestTemp) = c.temp;
}

void failure_indices(Call& c) {
  const FailureIndices now = ply_failure_indices(c.stress, c.dxprops, &c.phi_frac);
  const Real g_f_n = now.fibre, g_m_n = now.matrix;
  c.g_f = std::fmin(std::fmax(c.g_f, g_f_n), 1.0);
  c.g_m = std::fmin(std::fmax(c.g_m, g_m_n), 1.0);
  c.statev(e::kFibreIndex) = c.g_f;
  c.statev(e::kMatrixIndex) = c.g_m;
  c.statev(e::kFractureAngle) = c.phi_frac;
  if (!c.debug) return;
  trace_text(" -- Current stiffness matrix");
  TraceRecord().reals(c.ddsdde, 36).write();
  trace_values(" -- Current stress", c.stress, 6);
  trace_value(" -- Current Fiber failure index ", g_f_n);
  trace_value(" -- Current matrix failure index ", g_m_n);
  trace_value(" -- Fracture angle ", c.phi_frac);
  trace_value(" -- Total fiber failure index ", c.g_f);
  trace_value(" -- Total matrix failure index ", c.g_m);
  trace_text("Apply degradation within cycle");
}

void sudden_degradation_in_cycle(Call& c) {
  sudden_degradation(c, nullptr);
  const Real worst = std::max(c.g_m, c.g_f);
  if (c.g_f >= 1.0) c.statev(e::kFibreFailed) = 1.0;
  if (c.g_m >= 1.0) c.statev(e::kMatrixFailed) = 1.0;
  if (c.debug) {
    trace_text("Sudden degradation static within cycle");
    trace_value("-- Fibre failure flag STAEV46(45)", c.statev(e::kFibreFailed));
    trace_value("-- Matrix failure flag STAEV46(46)", c.statev(e::kMatrixFailed));
    for (int k = 1; k <= 9; ++k) TraceRecord().text(" -- dF").integer(k).real(c.df(k)).write();
    for (int i = 1; i <= 6; ++i) TraceRecord().text(" -- dE").integer(i).real(c.de(i)).write();
    for (int i = 3; i <= 6; ++i) TraceRecord().text(" -- dnu").integer(i).real(c.de(i)).write();
    trace_value(" -- eta_n/eta", c.eta_n / c.ply.eta);
    trace_text("Stress Update?");
  }
  if (worst >= 1.0) {
    update_stiffness(c, false);
    if (c.debug) {
      trace_text("Iterative damage --> Stress update");
      trace_values("Stress update ", c.stress, 6);
      trace_values("New tangent matrix ", c.ddsdde, 36);
    }
  }
  if (c.debug) trace_text("Stress Update Ende");
}

// Peaks and bottoms of the stress over the static strengths at the present
// temperature, and the temperature range of the cycle. For the normal
// components both ratios keep the sign of the stress, so that the degradation
// can tell a compressive cycle from a tensile one. A shear stress has no sign:
// its components are tracked by magnitude, so that tau and -tau make the same
// cycle (the mirror-image layers of a woven ply age alike).
void track_extremes(Call& c) {
  if (c.debug) trace_text("Save peak / bottom stresses");
  const auto sig = vec(c.stress, 6);
  for (int i = 1; i <= 6; ++i) {
    const Real stress = IsShear(i) ? std::fabs(sig(i)) : sig(i);
    const Real ratio_t = stress / c.ply.xprops(TensionEntry(i));
    const Real ratio_c = stress / std::fabs(c.ply.xprops(CompressionEntry(i)));
    c.sig_peak_t(i) = std::max(c.sig_peak_t(i), ratio_t);
    c.sig_bot_t(i) = std::min(c.sig_bot_t(i), ratio_t);
    c.sig_peak_c(i) = std::max(c.sig_peak_c(i), ratio_c);
    c.sig_bot_c(i) = std::min(c.sig_bot_c(i), ratio_c);
    c.statev(e::kPeakTension + i - 1) = c.sig_peak_t(i);
    c.statev(e::kBottomTension + i - 1) = c.sig_bot_t(i);
    c.statev(e::kPeakCompression + i - 1) = c.sig_peak_c(i);
    c.statev(e::kBottomCompression + i - 1) = c.sig_bot_c(i);
  }
  if (c.debug) trace_text("Saved peak / bottom stresses");
  const Real t_end = c.temp + c.dtemp;
  c.statev(e::kLowestTemp) = std::min(c.statev(e::kLowestTemp), t_end);
  c.statev(e::kHighestTemp) = std::max(c.statev(e::kHighestTemp), t_end);
  if (c.debug) trace_text("Saved temperature values");
}

// Without the step's loading parameters the ply answers as undamaged and
// linear, with the stress of its stiffness: a zero tangent would leave the
// host's equilibrium iteration singular. The state is left as it came.
void undamaged_response(Call& c) {
  if (!ShokriehPropsUsable(c.nprops)) {
    std::fill_n(c.stress, 6, 0.0);
    std::fill_n(c.ddsdde, 36, 0.0);
    return;
  }
  c.ply.evaluate(c.props, c.nprops, c.temp + c.dtemp);
  c.feprops = c.ply.eprops;
  stiffness_from_feprops(c);
  stress_from_stiffness(c);
}

}  // namespace

FailureIndices ply_failure_indices(const Real* stress, const Vec<9>& dxprops, Real* phi_frac) {
  FailureIndices g{0.0, 0.0};
  const Real* x = dxprops.data();   // paired order: x[0] Xt, x[1] Xc, x[2] Yt, x[3] Yc, x[6] S12
  GPMaxNominal(&g.fibre, &stress[0], &x[0], &x[1]);
  const Real xc22 = std::fabs(x[3]);
  MCrckPuck(&g.matrix, &stress[1], &stress[2], &stress[3], &stress[4], &stress[5], &x[2], &xc22, &x[6], phi_frac,
            nullptr, &kPuckStep, nullptr, nullptr);
  return g;
}

bool on_period(const Call& c, Real t) {
  return std::fmod(std::round(t * 1000.0), c.period_thousandths) == 0.0;
}

void PlyParameters::evaluate(const Real* props, Int nprops, Real temp) {
  GetShokriehProperties(props, &nprops, &temp, eprops.data(), xprops.data(), epsfprops.data(), alpha_t.data(),
                        alpha_c.data(), beta_t.data(), beta_c.data(), lambda.data(), gamma.data(), a.data(),
                        b.data(), u.data(), v.data(), &eta, &degr_fac);
}

void degrade_properties(const PlyParameters& ply, const Vec<6>& de, const Vec<9>& df, Vec<9>& deprops,
                        Vec<9>& dxprops) {
  const Vec<9> factors{{de(1), de(2), de(3), de(4), de(5), de(6), de(1), de(1), de(2)}};
  const Int nine = 9, one = 1;
  HadamardProduct(ply.eprops.data(), factors.data(), deprops.data(), &nine, &one);
  HadamardProduct(ply.xprops.data(), df.data(), dxprops.data(), &nine, &one);
}

void stiffness_from_feprops(Call& c) {
  const Vec<9> constants = elastic_constants(c.feprops);
  if (c.debug) trace_values("Used Properties for DDSDDE", constants.data(), 9);
  const Int six = 6;
  GetNyeStiffnessMatrix(c.ddsdde, constants.data(), &six, &c.iszflag);
}

void sudden_degradation(Call& c, const Real* rellife) {
  SuddenDegradation(c.deprops.data(), c.dxprops.data(), c.ply.eprops.data(), c.ply.xprops.data(), c.de.data(),
                    c.df.data(), &c.g_f, &c.g_m, kFailureThresholds, &c.ply.degr_fac, rellife);
  if (std::max(c.g_m, c.g_f) == 1.0 && c.ply.degr_fac < 1.0) c.eta_n = 0.0;
}

void stress_from_stiffness(Call& c) {
  const Int three = 3, six = 6;
  const Logical secant = 1, tensorial = 0;
  GetStressVector(c.stress, c.ddsdde, c.stran.data(), c.dstran.data(), &three, &six, &secant, &tensorial);
}

void update_stiffness(Call& c, bool stiffness_only) {
  if (!stiffness_only) c.feprops = c.deprops;
  for (int i = 1; i <= 6; ++i) {
    const Int method = c.ply.degr_fac >= c.de(i) ? kLinearLaw : curve_fit_method(i);
    c.feprops(i) = GetMatParamByCurveFitting(&c.deprops(i), &c.eta_n, &c.old_stress(i), &c.stran(i), &c.dstran(i),
                                             &method);
  }
  stiffness_from_feprops(c);
  if (!stiffness_only) stress_from_stiffness(c);
}

void write_back_state(Call& c) {
  if (c.debug) trace_text("Update State variables");
  c.statev(e::kCycle) = c.n;
  c.statev(e::kFibreIndex) = c.g_f;
  c.statev(e::kMatrixIndex) = c.g_m;
  c.statev(e::kFractureAngle) = c.phi_frac;
  for (int k = 1; k <= 9; ++k) c.statev(e::kStrengths + k - 1) = c.dxprops(k);
  for (int i = 1; i <= 6; ++i) {
    c.statev(e::kModuli + i - 1) = c.deprops(i);
    c.statev(e::kLifeUsed + i - 1) = c.rellife(i);
    c.statev(e::kStiffnessFactors + i - 1) = c.de(i);
  }
  for (int k = 1; k <= 9; ++k) c.statev(e::kStrengthFactors + k - 1) = c.df(k);
}

void trace_flag(std::string_view label, bool flag) { TraceRecord().text(label).text(flag ? " T" : " F").write(); }

void trace_int(std::string_view label, Int k) { TraceRecord().text(label).integer(k).write(); }

}  // namespace shokrieh

void GetShokrieh(Real* stress, Real* ddsdde, Real* statev, const Real* stran, const Real* dstran,
                 const Real* props, const Real* time, const Real* dtime, const Real* temp, const Real* dtemp,
                 const Int* nprops, const Int* noel, const Int* kstep, const Int* kinc, const Int* iszflag,
                 const Int* idcflag, Real* statev_backup) {
  using namespace shokrieh;
  Call c{stress,  ddsdde,     vec(statev, kStateSize), Vec<6>::from(stran), Vec<6>::from(dstran),
         props,   *nprops,    time,  *dtime, *temp, *dtemp,
         *noel,   kstep[0],   *kinc, *iszflag, *noel == debugdata::edebug};

  // The time decides the cycle and the block, the state keeps the extremes of
  // the cycle, by comparisons: an input that is not finite is refused, stress
  // and tangent zero and the state as it came.
  if (!finite_inputs({{stress, 6, "stress"}, {statev, kStateSize, "statev"}, {stran, 6, "stran"},
                      {dstran, 6, "dstran"}, {time, 2, "time"}, {dtime, 1, "dtime"}, {temp, 1, "temp"},
                      {dtemp, 1, "dtemp"}},
                     "GetShokrieh")) {
    std::fill_n(stress, 6, 0.0);
    std::fill_n(ddsdde, 36, 0.0);
    return;
  }
  // Step parameters and ply parameters must be readable before anything changes.
  if (!read_step_parameters(c)) {
    undamaged_response(c);
    return;
  }
  if (!ShokriehPropsUsable(c.nprops)) {
    record_error(kError, kShokriehPropsUnusable);
    std::fill_n(stress, 6, 0.0);
    std::fill_n(ddsdde, 36, 0.0);
    return;
  }

  c.old_stress = Vec<6>::from(stress);
  if (c.debug) trace_start(c, *idcflag);
  c.ply.evaluate(props, c.nprops, c.temp + c.dtemp);

  if (*idcflag == 1 && c.kinc == 1) cycle_bookkeeping(c, statev_backup);
  // The first call of a later solver step: the step's first cycle collects
  // its own peaks, bottoms and temperatures, as the first cycle of the
  // analysis does; nothing of an earlier step (a static preload, say) reaches it.
  if (StartsLaterStep(time)) restart_cycle_records(c, c.temp);
  read_state(c);

  degrade_properties(c.ply, c.de, c.df, c.deprops, c.dxprops);
  c.eta_n = c.ply.eta;
  if (c.ply.degr_fac >= c.de(4)) c.eta_n = 0.0;   // in-plane shear modulus fully degraded
  if (c.ply.degr_fac >= 1.0) c.eta_n = c.ply.eta;

  update_stiffness(c, false);
  const auto sig = vec(stress, 6);
  for (int i = 1; i <= 6; ++i) c.statev(entry::kFirstStress + i - 1) = sig(i);
  failure_indices(c);
  sudden_degradation_in_cycle(c);
  track_extremes(c);

  if (c.isfatigue) {
    finish_fatigue_call(c);
    return;
  }
  write_back_state(c);
}

}  // namespace qw

