#include "mechanics/pressure_plasticity.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "core/trace_output.hpp"
#include "mechanics/isotropic_elasticity.hpp"
#include "mechanics/nye_vector.hpp"
#include "mechanics/stress_measures.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

using Vec6 = Vec<6>;
using Mat6 = Mat<6>;

constexpr Real kOneThird = 0.3333333333333333;
constexpr Real kTwoNinths = 0.2222222222222222;
// The return stops where |f| is within this fraction of the terms of f
// (sigma_vm^2 + a0 + |a1 I1/3|): the same stop in every stress unit.
constexpr Real kRelativeTolerance = 1e-12;
constexpr Int kMaxCorrections = 50;

// The six stress components (s11, s22, s33, s12, s13, s23) of a reduced vector,
// or false for a length the gradients do not know.
bool full_components(const Real* s, Int n, Vec6& out) {
  const bool known = n == 3 || n == 4 || n == 6;
  out = known ? NyeFromReduced(s, n) : Vec6::zero();
  return known;
}

// The deviatoric part of both gradients: 2 s11 - s22 - s33, ..., 6 s12, ...
Vec6 deviatoric_gradient(const Vec6& s, Real normal_shift) {
  return {{2.0 * s(1) - s(2) - s(3) + normal_shift, 2.0 * s(2) - s(1) - s(3) + normal_shift,
           2.0 * s(3) - s(1) - s(2) + normal_shift, 6.0 * s(4), 6.0 * s(5), 6.0 * s(6)}};
}

Vec6 gradient_f(const Vec6& s, Real a1) { return deviatoric_gradient(s, -(a1 * kOneThird)); }
Vec6 gradient_g(const Vec6& s, Real alpha) { return deviatoric_gradient(s, kTwoNinths * alpha * (s(1) + s(2) + s(3))); }

// Writes the first nstress derivatives, or records an unknown length naming the routine.
void write_gradient(Real* result, Int n, const Vec6& grad, bool known, std::string_view routine) {
  if (!known) {
    if (n > 0) std::fill(result, result + n, 0.0);
    record_error(kError, "Stress gradient in " + std::string(routine) + " needs 3, 4 or 6 components.",
                 " Check nstress.");
    return;
  }
  grad.to(result, n);
}

Real yield_function(const Vec6& s, Real a0, Real a1) {
  const Int six = 6;
  const Real mises = GetMisesStress(s.data(), &six);
  return mises * mises - a0 - a1 * GetTrace(s.data(), &six) / 3.0;
}

// The size of the terms of the yield function, against which |f| is judged.
Real yield_terms(const Vec6& s, Real a0, Real a1) {
  const Int six = 6;
  const Real mises = GetMisesStress(s.data(), &six);
  return mises * mises + std::fabs(a0) + std::fabs(a1 * GetTrace(s.data(), &six) / 3.0);
}

Real norm(const Vec6& a) { return std::sqrt(dot(a, a)); }

// The norm of a strain tensor given with tensorial shears, sqrt(e:e): each
// shear component stands for two entries of the tensor, so the norm is the
// same in any frame.
Real tensor_norm(const Vec6& e) {
  Real sum = 0.0;
  for (int i = 1; i <= 6; ++i) sum += (i <= 3 ? 1.0 : 2.0) * e(i) * e(i);
  return std::sqrt(sum);
}

// C A with A the (constant) Hessian of the potential: ng = A sigma.
Mat6 stiffness_times_potential_hessian(const Mat6& c, Real alpha) {
  Mat6 ca{};
  for (int j = 1; j <= 6; ++j) {
    Vec6 unit{};
    unit(j) = 1.0;
    const Vec6 column = c * gradient_g(unit, alpha);
    for (int i = 1; i <= 6; ++i) ca(i, j) = column(i);
  }
  return ca;
}

// The derivative of one correction sigma' = sigma - dl C ng(sigma), dl =
// f(sigma) / (nf^T C ng), in sigma: I - dl C A - (C ng) grad(dl)^T, with
// grad(dl) = (nf - dl grad(nf^T C ng)) / (nf^T C ng) and grad(nf^T C ng) =
// B C ng + A C nf (B and A the Hessians of f and g, both symmetric).
Mat6 correction_derivative(const Mat6& c, const Mat6& ca, const Vec6& nf, const Vec6& cng, Real alpha,
                           Real dlambda, Real denominator) {
  const Vec6 hessian_f_cng = deviatoric_gradient(cng, 0.0);
  const Vec6 hessian_g_cnf = gradient_g(c * nf, alpha);
  Vec6 grad{};
  for (int i = 1; i <= 6; ++i) grad(i) = (nf(i) - dlambda * (hessian_f_cng(i) + hessian_g_cnf(i))) / denominator;
  return Mat6::identity() - (dlambda * ca + outer(cng, grad));
}

}  // namespace

std::string plasticity_set_fault(const Real* props) {
  static const char* const kNames[8] = {"Et", "Ec", "G", "nut", "nuc", "a0", "a1", "alpha"};
  const auto p = vec(props, 8);
  for (int i = 1; i <= 8; ++i)
    if (!std::isfinite(p(i))) return std::string("Plasticity constant ") + kNames[i - 1] + " not finite";
  for (int i = 1; i <= 3; ++i)
    if (!(p(i) > 0.0)) return std::string("Modulus ") + kNames[i - 1] + " not positive";
  for (int i = 4; i <= 5; ++i)
    if (!admissible_poisson_ratio(p(i)))
      return std::string("Poisson ratio ") + kNames[i - 1] + " outside -1 < nu < 0.5";
  if (!(p(6) > 0.0)) return "Yield surface does not hold zero stress (a0 <= 0)";
  return {};
}

void getderivatef(Real* result, const Real* stressvector, const Int* nstress, const Real* a0, const Real* a1) {
  (void)a0;
  Vec6 s;
  const bool known = full_components(stressvector, *nstress, s);
  write_gradient(result, *nstress, known ? gradient_f(s, *a1) : Vec6{}, known, "getderivatef");
}

void getderivateg(Real* result, const Real* stressvector, const Int* nstress, const Real* alpha) {
  Vec6 s;
  const bool known = full_components(stressvector, *nstress, s);
  write_gradient(result, *nstress, known ? gradient_g(s, *alpha) : Vec6{}, known, "getderivateg");
}

std::string plasticity_update(Real* stress, Real* neweqplasticstrain, Real* ddsdde, const Real* stran,
                              const Real* dstran, const Real* props) {
  trace_text("START PLASTICITY CALCULATION");

  Vec6 deps = Vec6::from(dstran);
  Vec6 eps = Vec6::from(stran) + deps;
  for (int i = 4; i <= 6; ++i) eps(i) *= 0.5, deps(i) *= 0.5;  // tensorial shear strains

  const auto p = vec(props, 8);
  const Real et = p(1), ec = p(2), g = p(3), nut = p(4), nuc = p(5), a0 = p(6), a1 = p(7), alpha = p(8);
  const bool tension = eps(1) + eps(2) + eps(3) >= 0.0;
  const Real e = tension ? et : ec;
  const Real nu = tension ? nut : nuc;

  trace_value("E", e);
  trace_value("G", g);
  trace_value("nu", nu);
  trace_value("a0", a0);
  trace_value("a1", a1);
  trace_value("alpha", alpha);
  trace_value("S11 Yield", a1 / 6.0 + std::sqrt((a1 / 6.0) * (a1 / 6.0) + a0));
  trace_text("Elastic predictor");

  Mat6 c{};
  const Real lame = nu * e / ((1.0 - 2.0 * nu) * (1.0 + nu));
  const Real axial = e * (1.0 - nu) / ((1.0 - 2.0 * nu) * (1.0 + nu));
  for (Int i = 1; i <= 3; ++i)
    for (Int j = 1; j <= 3; ++j) c(i, j) = i == j ? axial : lame;
  for (Int i = 4; i <= 6; ++i) c(i, i) = 2.0 * g;
  trace_text("Stiffness Matrix");
  TraceRecord().reals(c.data(), 36).write();

  const Vec6 trial = c * deps + Vec6::from(stress);
  Mat6 cinv{};
  const Int six = 6;
  InvertMatrix(c.data(), cinv.data(), six);
  trace_values("Elastic Stresses", trial.data(), 6);
  const Real f_trial = yield_function(trial, a0, a1);
  trace_value("Fliessen?", f_trial);

  // The same stiffness on engineering shear strains, G on the shear diagonal:
  // the trial stress in the strains as given, and the stiffness the return
  // works with. The gradients are derivatives in the six stress components
  // (6 s12: s12 stands for two entries of the tensor), so they are conjugate
  // to engineering shear strains; with this stiffness a shear component
  // flows as much as a normal one, and an isotropic set returns alike in
  // every frame (radially with a1 = alpha = 0).
  Mat6 engineering = c;
  for (int i = 4; i <= 6; ++i) engineering(i, i) = g;
  if (f_trial <= 0.0) {
    trial.to(stress);
    engineering.to(ddsdde);
  } else {
    trace_text("Plastic Corrector");
    Vec6 sigma = trial;
    Real dlambda = 0.0;
    Int iterations = 0;
    // The derivative of the corrected stress in the trial stress, carried
    // through every correction.
    Mat6 dsigma = Mat6::identity();
    const Real trial_mean = (trial(1) + trial(2) + trial(3)) / 3.0;
    if (alpha == 0.0 && a0 + a1 * trial_mean <= kRelativeTolerance * (a0 + std::fabs(a1 * trial_mean))) {
      // A deviatoric potential keeps the trial's mean stress, at which the
      // surface asks a Mises stress whose square is not positive: the trial
      // lies beyond the apex. It returns to the apex, the surface's vertex on
      // the hydrostatic axis (a volumetric plastic strain the potential does
      // not have); the apex does not move with the strain.
      sigma = Vec6{{-a0 / a1, -a0 / a1, -a0 / a1, 0.0, 0.0, 0.0}};
      dsigma = Mat6{};
    } else {
      const Mat6 ca = stiffness_times_potential_hessian(engineering, alpha);
      bool converged = false;
      while (iterations < kMaxCorrections) {
        ++iterations;
        const Vec6 nf = gradient_f(sigma, a1), ng = gradient_g(sigma, alpha);
        const Vec6 cng = engineering * ng;
        const Real denominator = dot(nf, cng);
        dlambda = yield_function(sigma, a0, a1) / denominator;
        trace_value("dlambda_np1", dlambda);
        dsigma = correction_derivative(engineering, ca, nf, cng, alpha, dlambda, denominator) * dsigma;
        sigma -= dlambda * cng;
        const Real flow = yield_function(sigma, a0, a1);
        trace_value("flow", flow);
        if (std::isnan(flow)) break;
        if (std::fabs(flow) <= kRelativeTolerance * yield_terms(sigma, a0, a1)) {
          converged = true;
          break;
        }
      }
      if (!converged || !std::isfinite(dot(sigma, sigma))) {
        TraceRecord().text("plastische Iterationen ").integer(iterations).write();
        std::fill(stress, stress + 6, 0.0);
        std::fill(ddsdde, ddsdde + 36, 0.0);
        return "Return does not reach the yield surface";
      }
    }
    sigma.to(stress);
    const Vec6 relaxed = trial - sigma;
    trace_values("Plastic Stress", relaxed.data(), 6);
    TraceRecord().text("plastische Iterationen ").integer(iterations).write();

    // Three estimates of the equivalent plastic strain; the last one, the
    // norm of the plastic strain tensor (tensorial shears from C^-1), is kept.
    const Real p0 = *neweqplasticstrain;
    const Vec6 ng = gradient_g(sigma, alpha);
    trace_value("plastic strain update", p0 + dlambda * norm(ng));
    const Real nup = (9.0 - 2.0 * alpha) / (18.0 + 2.0 * alpha);
    const Vec6 plastic_strain = cinv * relaxed;  // C^-1 is symmetric: row and column forms agree
    trace_value("plastic strain update", p0 + norm(plastic_strain) / std::sqrt(nup * nup + 1.0));
    *neweqplasticstrain = p0 + tensor_norm(plastic_strain);
    trace_value("plastic strain update", *neweqplasticstrain);

    // The tangent of the return: the derivative of the corrections times
    // that of the trial stress in the (engineering) strain.
    (dsigma * engineering).to(ddsdde);
  }
  trace_values("Stresses", stress, 6);
  trace_value("newEqPlasticStrain", *neweqplasticstrain);
  trace_text("Tangente");
  TraceRecord().reals(ddsdde, 36).write();
  return {};
}

void getstressfromplastitcity(Real* stress, Real* neweqplasticstrain, Real* ddsdde, const Real* stran,
                              const Real* dstran, const Real* props, const Int* ntens, const Int* ndi,
                              const Int* nprops, const Real* temp, const Int* props_extent) {
  (void)nprops;
  (void)temp;
  // The update works on full 3D vectors and reads eight material values.
  if (*ntens != 6 || *ndi != 3 || *props_extent < 8) {
    if (*ntens > 0) {
      std::fill(stress, stress + *ntens, 0.0);
      std::fill(ddsdde, ddsdde + static_cast<Long>(*ntens) * *ntens, 0.0);
    }
    record_error(kError, *ntens != 6 || *ndi != 3 ? "Plasticity needs ntens 6 and ndi 3."
                                                  : "Plasticity needs 8 properties.");
    return;
  }
  if (const std::string fault = plasticity_set_fault(props); !fault.empty()) {
    std::fill(stress, stress + 6, 0.0);
    std::fill(ddsdde, ddsdde + 36, 0.0);
    record_error(kError, fault, " in getstressfromplastitcity.");
    return;
  }
  // The strain's trace picks the tension or the compression constants.
  if (!finite_inputs({{stran, 6, "stran"}, {dstran, 6, "dstran"}}, "getstressfromplastitcity")) {
    std::fill(stress, stress + 6, 0.0);
    std::fill(ddsdde, ddsdde + 36, 0.0);
    return;
  }
  if (const std::string fault = plasticity_update(stress, neweqplasticstrain, ddsdde, stran, dstran, props);
      !fault.empty())
    record_error(kError, fault, " in getstressfromplastitcity.");
}

}  // namespace qw
