#include "solver/shokrieh_point.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/job.hpp"
#include "core/trace_output.hpp"
#include "elements/element_conversion.hpp"
#include "failure/shokrieh_fatigue.hpp"
#include "mechanics/ply_transformation.hpp"
#include "numerics/arithmetic_forms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {
namespace {

constexpr Int kStateLength = 312;
constexpr Int kHalf = 156;           // working half; the backup half follows
constexpr Int kBlock = 77;           // the law's state block of one layer
constexpr Int kAngleEntry = 149;     // fabric angle in props
constexpr Real kUninitialised = 9.9e34;
constexpr Real kPerturbation = 1e-6;

using Vec6 = std::array<Real, 6>;
using Mat6 = std::array<Real, 36>;

void trace_int(std::string_view label, Int k) { TraceRecord().text(label).integer(k).write(); }

void trace_stars(int lines) {
  for (int i = 0; i < lines; ++i) trace_text(std::string(50, '*'));
}

// First entry (1-based) of block `layer` in the working or the backup half.
Int block_start(int layer, bool backup) { return 2 + (layer - 1) * kBlock + (backup ? kHalf : 0); }

// An undamaged ply at the start of its first cycle: cycle number and block
// size, no fracture angle yet (negative, so the matrix criterion records the
// first one), cycle bottoms at the largest double (peaks at 0), and stiffness
// and strength factors of 1.
void initialise(Real* statev, bool dc) {
  const auto s = vec(statev, kStateLength);
  const Real start = dc ? 0.0 : 1.0;
  for (int layer = 1; layer <= 2; ++layer) {
    const Int first = block_start(layer, false);
    const auto at = [&](Int position) -> Real& { return s(first + position - 1); };
    at(1) = start;
    at(44) = start;
    at(4) = -1.0;
    for (Int p = 26; p <= 31; ++p) at(p) = kHuge;   // tension bottoms
    for (Int p = 38; p <= 43; ++p) at(p) = kHuge;   // compression bottoms
    for (Int p = 59; p <= 73; ++p) at(p) = 1.0;
  }
  s(kHalf) = 0.0;
  std::copy_n(statev, kHalf, statev + kHalf);
}

// Woven ply: each layer in its own axes, the mean of the turned-back stresses,
// and the tangent of that mean by central differences of the layer laws.
void woven_ply(Vec6& stress3d, Mat6& tangent3d, Real* statev, const Vec6& stran3d, const Vec6& dstran3d,
               Real theta, const Real* props, const Real* time, const Real* dtime, const Real* temp,
               const Real* dtemp, const Int* nprops, const Int* noel, const Int* jstep, const Int* kinc,
               const Int* iszflag, const Int* idcflag) {
  const Int six = 6, forward = 0, strain_form = 1;
  std::array<Mat6, 2> t{}, c{};
  stress3d.fill(0.0);
  for (int layer = 1; layer <= 2; ++layer) {
    const Real angle = layer == 1 ? theta : -theta;
    Mat6& tk = t[layer - 1];
    GetNyeTransformationMatrix(tk.data(), &angle, &six, &forward, &strain_form);
    Vec6 strain{}, dstrain{}, layer_stress{}, turned{};
    MatrixVectorProduct(tk.data(), stran3d.data(), strain.data(), &six, &six);
    MatrixVectorProduct(tk.data(), dstran3d.data(), dstrain.data(), &six, &six);
    Real* block = statev + block_start(layer, false) - 1;
    // The layer's stress of the previous call: the law keeps it at positions 53-58.
    std::copy_n(block + 52, 6, layer_stress.data());
    GetShokrieh(layer_stress.data(), c[layer - 1].data(), block, strain.data(), dstrain.data(), props, time,
                dtime, temp, dtemp, nprops, noel, jstep, kinc, iszflag, idcflag,
                statev + block_start(layer, true) - 1);
    Mat6 tt{};
    MatrixTranspose(tk.data(), tt.data(), &six, &six);
    MatrixVectorProduct(tt.data(), layer_stress.data(), turned.data(), &six, &six);
    for (int i = 0; i < 6; ++i) stress3d[i] += 0.5 * turned[i];
  }

  // Mean layer stress T^T C T e at a total strain e.
  const auto mean_stress = [&](const Vec6& e) {
    Vec6 mean{};
    for (int k = 0; k < 2; ++k) {
      Vec6 strain{}, layer_stress{}, turned{};
      Mat6 tt{};
      MatrixVectorProduct(t[k].data(), e.data(), strain.data(), &six, &six);
      MatrixVectorProduct(c[k].data(), strain.data(), layer_stress.data(), &six, &six);
      MatrixTranspose(t[k].data(), tt.data(), &six, &six);
      MatrixVectorProduct(tt.data(), layer_stress.data(), turned.data(), &six, &six);
      for (int i = 0; i < 6; ++i) mean[i] += 0.5 * turned[i];
    }
    return mean;
  };
  Vec6 total{};
  for (int i = 0; i < 6; ++i) total[i] = stran3d[i] + dstran3d[i];
  const auto tangent = mat(tangent3d.data(), 6, 6);
  for (int j = 1; j <= 6; ++j) {
    Vec6 plus = total, minus = total;
    plus[j - 1] += kPerturbation;
    minus[j - 1] -= kPerturbation;
    const Vec6 sp = mean_stress(plus), sm = mean_stress(minus);
    for (int i = 1; i <= 6; ++i) tangent(i, j) = (sp[i - 1] - sm[i - 1]) / (2.0 * kPerturbation);
  }
}

void trace_element(Int ntens, const Real* time, Real dtime, const Int* noel, const Int* kspt, const Int* kslay,
                   const Int* kinc, const Real* stran, const Real* dstran, const Real* stress,
                   const Real* ddsdde, const Vec6& stress3d, const Vec6& stran3d, const Vec6& dstran3d,
                   Real theta) {
  trace_text(ntens == 3 ? "Shell elements" : ntens == 4 ? "Axis elements" : "Solid elements");
  trace_int(" -- Element No.", *noel);
  trace_int(" -- Section Point", *kspt);
  trace_int(" -- LAYER", *kslay);
  trace_value(" -- Time", time[0]);
  trace_value(" -- Time + dtime", time[0] + dtime);
  trace_value(" -- StepTime + dtime", time[1] + dtime);
  trace_int(" -- Increment", *kinc);
  std::array<Real, 6> strain{};
  for (Int i = 0; i < ntens; ++i) strain[i] = stran[i] + dstran[i];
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

void umat_shokrieh(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* /*spd*/, Real* /*scd*/,
                   Real* /*rpl*/, Real* /*ddsddt*/, Real* /*drplde*/, Real* /*drpldt*/,
                   const Real* stran, const Real* dstran, const Real* time, const Real* dtime, const Real* temp,
                   const Real* dtemp, const Real* /*predef*/, const Real* /*dpred*/, const char* /*materl*/,
                   const Int* ndi, const Int* nshr, const Int* ntens, const Int* nallstatv,
                   const Real* props, const Int* nprops, const Real* /*coords*/, const Real* /*drot*/,
                   Real* /*pnewdt*/, const Real* /*celent*/, const Real* /*dfgrd0*/, const Real* /*dfgrd1*/,
                   const Int* noel, const Int* /*npt*/, const Int* kslay, const Int* kspt, const Int* jstep,
                   const Int* kinc, TextLen /*materl_len*/) {
  if (!check_stress_components(*ndi, *nshr, *ntens, "umat_shokrieh")) {
    zero_stress_and_tangent(stress, ddsdde, *ntens);
    return;
  }
  if (!check_point_inputs(stress, ddsdde, *ntens, stran, dstran, statev, *nallstatv, "umat_shokrieh", dtime)) return;
  const Int n = *ntens;
  const bool usable_n = n == 3 || n == 4 || n == 6;
  if (!usable_n || *nallstatv != kStateLength || *nprops < kAngleEntry) {
    record_error(-2, "umat_shokrieh needs 312 state variables, 149 properties and 3, 4 or 6 components.");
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

  std::array<Real, 6> old_stress{};
  std::copy_n(stress, n, old_stress.data());
  Vec6 stress3d{}, stran3d{}, dstran3d{};
  const Int no_flag = 0;
  const Logical axial = 1;
  Get3DInputFromElem(stress3d.data(), stran3d.data(), dstran3d.data(), stress, stran, dstran, ntens, nullptr,
                     &no_flag, &no_flag, &axial);

  s(1) = props[kAngleEntry - 1];
  const Real theta = props[kAngleEntry - 1] * kDeg2Rad;
  if (debug)
    trace_element(n, time, *dtime, noel, kspt, kslay, kinc, stran, dstran, stress, ddsdde, stress3d, stran3d,
                  dstran3d, theta);

  Mat6 tangent3d{};
  if (theta == 0.0) {
    GetShokrieh(stress3d.data(), tangent3d.data(), statev + block_start(1, false) - 1, stran3d.data(),
                dstran3d.data(), props, time, dtime, temp, dtemp, nprops, noel, jstep, kinc, &iszflag, &idcflag,
                statev + block_start(1, true) - 1);
  } else {
    woven_ply(stress3d, tangent3d, statev, stran3d, dstran3d, theta, props, time, dtime, temp, dtemp, nprops,
              noel, jstep, kinc, &iszflag, &idcflag);
  }

  // A last block entry of 0 is taken for a state not yet initialised by the law.
  for (const Int last : {Int(1 + kBlock), Int(1 + 2 * kBlock)})
    if (s(last) == 0.0) s(last) = kHuge;

  GetElemOutputFrom3D(stress, ddsdde, stress3d.data(), tangent3d.data(), ntens, &axial);

  Real energy = 0.0;
  for (Int i = 0; i < n; ++i) energy += (old_stress[i] + 0.5 * (stress[i] - old_stress[i])) * dstran[i];
  *sse += energy;

  if (debug) {
    trace_stars(1);
    trace_value("SDV 78", s(78));
    trace_value("SDV 155", s(155));
    trace_values(" -- Tangent stiffness output", ddsdde, Long(n) * n);
    trace_values(" -- Stress output", stress, n);
    trace_stars(2);
  }
}

}  // namespace qw
