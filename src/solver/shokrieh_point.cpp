#include "solver/shokrieh_point.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "core/records/job.hpp"
#include "core/trace_output.hpp"
#include "elements/element_conversion.hpp"
#include "failure/shokrieh_fatigue.hpp"
#include "failure/shokrieh_state.hpp"
#include "mechanics/ply_transformation.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {
namespace {

namespace law = shokrieh::entry;   // the entries of a layer's block

// The state: entry 1 the fabric angle, then the law's block of each of the two
// layers (entries 2-78 and 79-155), entry 156 closing the working half; the
// backup half (157-312) repeats that layout.
constexpr Int kStateLength = 312;
constexpr Int kAngleState = 1;
constexpr Int kHalf = 156;                    // working half; the backup half follows
constexpr Int kBlock = shokrieh::kStateSize;  // the law's state block of one layer
constexpr Int kAngleEntry = 149;              // fabric angle in props
constexpr Real kUninitialised = 9.9e34;
constexpr Real kPerturbation = 1e-6;

void trace_int(std::string_view label, Int k) { TraceRecord().text(label).integer(k).write(); }

void trace_stars(int lines) {
  for (int i = 0; i < lines; ++i) trace_text(std::string(50, '*'));
}

// First entry (1-based) of block `layer` in the working or the backup half.
Int block_start(int layer, bool backup) { return 2 + (layer - 1) * kBlock + (backup ? kHalf : 0); }

// The entry of the working half that holds entry `e` of the law's block of `layer`.
Int layer_entry(int layer, Int e) { return block_start(layer, false) + e - 1; }

// An undamaged ply at the start of its first cycle: cycle number and block
// size, no fracture angle yet (negative, so the matrix criterion records the
// first one), cycle bottoms at the largest double (peaks at 0), and stiffness
// and strength factors of 1.
void initialise(Real* statev, bool dc) {
  const auto s = vec(statev, kStateLength);
  const Real start = dc ? 0.0 : 1.0;
  for (int layer = 1; layer <= 2; ++layer) {
    const auto at = [&](Int e) -> Real& { return s(layer_entry(layer, e)); };
    at(law::kCycle) = start;
    at(law::kBlockSize) = start;
    at(law::kFractureAngle) = -1.0;
    for (int i = 1; i <= 6; ++i) at(law::kBottomTension + i - 1) = kHuge;
    for (int i = 1; i <= 6; ++i) at(law::kBottomCompression + i - 1) = kHuge;
    for (int i = 1; i <= 6; ++i) at(law::kStiffnessFactors + i - 1) = 1.0;
    for (int k = 1; k <= 9; ++k) at(law::kStrengthFactors + k - 1) = 1.0;
  }
  s(kHalf) = 0.0;
  std::copy_n(statev, kHalf, statev + kHalf);
}

// Woven ply: each layer in its own axes, the mean of the turned-back stresses,
// and the tangent of that mean by central differences of the layer laws.
void woven_ply(Vec<6>& stress3d, Mat<6>& tangent3d, Real* statev, const Vec<6>& stran3d, const Vec<6>& dstran3d,
               Real theta, const Real* props, const Real* time, const Real* dtime, const Real* temp,
               const Real* dtemp, const Int* nprops, const Int* noel, const Int* jstep, const Int* kinc,
               const Int* iszflag, const Int* idcflag) {
  const Int six = 6, forward = 0, strain_form = 1;
  std::array<Mat<6>, 2> t{}, c{};
  stress3d = Vec<6>::zero();
  for (int layer = 1; layer <= 2; ++layer) {
    const Real angle = layer == 1 ? theta : -theta;
    Mat<6>& tk = t[layer - 1];
    GetNyeTransformationMatrix(tk.data(), &angle, &six, &forward, &strain_form);
    const Vec<6> strain = tk * stran3d, dstrain = tk * dstran3d;
    Real* layer_block = statev + block_start(layer, false) - 1;
    auto layer_stress = Vec<6>::from(layer_block + law::kFirstStress - 1);   // its stress of the previous call
    GetShokrieh(layer_stress.data(), c[layer - 1].data(), layer_block, strain.data(), dstrain.data(), props, time,
                dtime, temp, dtemp, nprops, noel, jstep, kinc, iszflag, idcflag,
                statev + block_start(layer, true) - 1);
    stress3d += 0.5 * (transpose(tk) * layer_stress);
  }

  // Mean layer stress T^T C T e at a total strain e.
  const auto mean_stress = [&](const Vec<6>& e) {
    Vec<6> mean;
    for (int k = 0; k < 2; ++k) mean += 0.5 * (transpose(t[k]) * (c[k] * (t[k] * e)));
    return mean;
  };
  const Vec<6> total = stran3d + dstran3d;
  for (int j = 1; j <= 6; ++j) {
    Vec<6> plus = total, minus = total;
    plus(j) += kPerturbation;
    minus(j) -= kPerturbation;
    const Vec<6> sp = mean_stress(plus), sm = mean_stress(minus);
    for (int i = 1; i <= 6; ++i) tangent3d(i, j) = (sp(i) - sm(i)) / (2.0 * kPerturbation);
  }
}

void trace_element(Int ntens, const Real* time, Real dtime, const Int* noel, const Int* kspt, const Int* kslay,
                   const Int* kinc, const Real* stran, const Real* dstran, const Real* stress,
                   const Real* ddsdde, const Vec<6>& stress3d, const Vec<6>& stran3d, const Vec<6>& dstran3d,
                   Real theta) {
  trace_text(ntens == 3 ? "Shell elements" : ntens == 4 ? "Axis elements" : "Solid elements");
  trace_int(" -- Element No.", *noel);
  trace_int(" -- Section Point", *kspt);
  trace_int(" -- LAYER", *kslay);
  trace_value(" -- Time", time[0]);
  trace_value(" -- Time + dtime", time[0] + dtime);
  trace_value(" -- StepTime + dtime", time[1] + dtime);
  trace_int(" -- Increment", *kinc);
  const Vec<6> strain = Vec<6>::from(stran, ntens) + Vec<6>::from(dstran, ntens);
  trace_values(" -- Old strain", stran, ntens);
  trace_values(" -- dstran", dstran, ntens);
  trace_values(" -- New strain", strain.data(), ntens);
  trace_values(" -- Stress", stress, ntens);
  trace_values(" -- INPUT DDSDDE", ddsdde, Long(ntens) * ntens);
  trace_values("Rewritten strains", stran3d.data(), 6);
  trace_values("Rewritten strain increments", dstran3d.data(), 6);
  trace_values("Rewritten stresses", stress3d.data(), 6);
  trace_value("Angle", theta);
}

}  // namespace

bool shokrieh_failure_judged(const Real* start, const Real* trial, Real* judged, Int nstatev) {
  if (nstatev != kStateLength) return false;
  const auto before = vec(start, kStateLength), after = vec(trial, kStateLength);
  bool failed = false;
  for (int layer = 1; layer <= 2; ++layer)
    for (Int flag : {law::kFibreFailed, law::kMatrixFailed}) {
      const Int k = layer_entry(layer, flag);
      failed = failed || (after(k) == 1.0 && before(k) != 1.0);
    }
  if (!failed) return false;
  std::copy_n(start, kStateLength, judged);
  const auto out = vec(judged, kStateLength);
  for (int layer = 1; layer <= 2; ++layer)
    for (Int e : {law::kFibreIndex, law::kMatrixIndex, law::kFractureAngle})
      out(layer_entry(layer, e)) = after(layer_entry(layer, e));
  return true;
}

void umat_shokrieh(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* /*spd*/, Real* /*scd*/,
                   Real* /*rpl*/, Real* /*ddsddt*/, Real* /*drplde*/, Real* /*drpldt*/,
                   const Real* stran, const Real* dstran, const Real* time, const Real* dtime, const Real* temp,
                   const Real* dtemp, const Real* /*predef*/, const Real* /*dpred*/, const char* /*materl*/,
                   const Int* ndi, const Int* nshr, const Int* ntens, const Int* nallstatv,
                   const Real* props, const Int* nprops, const Real* /*coords*/, const Real* /*drot*/,
                   Real* /*pnewdt*/, const Real* /*celent*/, const Real* /*dfgrd0*/, const Real* /*dfgrd1*/,
                   const Int* noel, const Int* /*npt*/, const Int* kslay, const Int* kspt, const Int* jstep,
                   const Int* kinc, TextLen /*materl_len*/) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "umat_shokrieh")) return;
  if (!check_point_inputs(stress, ddsdde, *ntens, stran, dstran, statev, *nallstatv, "umat_shokrieh",
                          {.props = props, .nprops = *nprops, .temp = temp, .dtemp = dtemp, .dtime = dtime}))
    return;
  const Int n = *ntens;
  const bool usable_n = n == 3 || n == 4 || n == 6;
  if (!usable_n || *nallstatv != kStateLength || *nprops < kAngleEntry) {
    record_error(kError, !usable_n                       ? "umat_shokrieh needs ntens 3, 4 or 6."
                         : *nallstatv != kStateLength ? "umat_shokrieh needs 312 state variables."
                                                      : "umat_shokrieh needs 149 properties.");
    zero_stress_and_tangent(stress, ddsdde, n);
    return;
  }
  const bool debug = *noel == debugdata::edebug;
  const Int iszflag = n == 3 ? 0 : 1;
  const Int idcflag = (jstep[1] == 6 || jstep[1] == 7) ? 1 : 0;
  const auto s = vec(statev, kStateLength);

  if (debug) {
    trace_stars(2);
    trace_text(" ---------------- START TopLevel  ----------------");
    trace_int("JSTEP(2)", jstep[1]);
    if (idcflag) trace_text("THIS IS AN DC ANALYSIS");
    trace_value("STATEV(NALLSTATV)", s(kStateLength));
  }

  if (*kinc <= 1) {
    const bool all_zero = std::all_of(statev, statev + kHalf, [](Real x) { return x == 0.0; });
    if (all_zero || s(kStateLength) >= kUninitialised) {
      if (debug) trace_text("SET INITIAL VALUES");
      initialise(statev, idcflag != 0);
    }
  }

  const auto old_stress = Vec<6>::from(stress, n);
  Vec<6> stress3d{}, stran3d{}, dstran3d{};
  const Int no_flag = 0;
  const Logical axial = 1;
  Get3DInputFromElem(stress3d.data(), stran3d.data(), dstran3d.data(), stress, stran, dstran, ntens, nullptr,
                     &no_flag, &no_flag, &axial);

  const Real angle = vec(props, *nprops)(kAngleEntry);
  s(kAngleState) = angle;
  const Real theta = angle * kDeg2Rad;
  if (debug)
    trace_element(n, time, *dtime, noel, kspt, kslay, kinc, stran, dstran, stress, ddsdde, stress3d, stran3d,
                  dstran3d, theta);

  Mat<6> tangent3d{};
  if (theta == 0.0) {
    GetShokrieh(stress3d.data(), tangent3d.data(), statev + block_start(1, false) - 1, stran3d.data(),
                dstran3d.data(), props, time, dtime, temp, dtemp, nprops, noel, jstep, kinc, &iszflag, &idcflag,
                statev + block_start(1, true) - 1);
  } else {
    woven_ply(stress3d, tangent3d, statev, stran3d, dstran3d, theta, props, time, dtime, temp, dtemp, nprops,
              noel, jstep, kinc, &iszflag, &idcflag);
  }

  // A smallest permitted jump of 0 has not been written by the law yet: it
  // becomes the largest double, a jump that limits nothing.
  for (int layer = 1; layer <= 2; ++layer) {
    Real& jump = s(layer_entry(layer, law::kSmallestJump));
    if (jump == 0.0) jump = kHuge;
  }

  GetElemOutputFrom3D(stress, ddsdde, stress3d.data(), tangent3d.data(), ntens, &axial);

  // The work of the mean stress over the increment.
  const auto new_stress = Vec<6>::from(stress, n);
  *sse += dot(old_stress + 0.5 * (new_stress - old_stress), Vec<6>::from(dstran, n));

  if (debug) {
    trace_stars(1);
    trace_value("SDV 78", s(layer_entry(1, law::kSmallestJump)));
    trace_value("SDV 155", s(layer_entry(2, law::kSmallestJump)));
    trace_values(" -- Tangent stiffness output", ddsdde, Long(n) * n);
    trace_values(" -- Stress output", stress, n);
    trace_stars(2);
  }
}

}  // namespace qw
