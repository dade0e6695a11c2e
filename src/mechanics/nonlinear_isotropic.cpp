/*
 * Isotropic nonlinear stress laws. The tensor laws take a strain trace and deviator and build a 3
 * x 3 stress as 2 G* dev + K* tr on the diagonal, with G and K lowered by the strain norms. The
 * vector laws read six Voigt strains, form the tensor with halved shears, split it into parts,
 * pick a law or curve, and return the stress in Nye order. Any refused input zeroes the outputs; a
 * bad selector also records an error. The resin law also fills a 6 x 6 tangent.
 */
#include "mechanics/nonlinear_isotropic.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/material.hpp"
#include "core/small_matrix.hpp"
#include "core/trace_output.hpp"
#include "mechanics/nonlinear_laws.hpp"
#include "mechanics/resin_curves.hpp"
#include "mechanics/tensor_notation.hpp"

namespace qw {

namespace {

// kSqrt2 scales gamma·normdev in the non-constant Poisson law, and kSqrt1p5 turns gamma into
// gammag in the viscoelastic law.
constexpr Real kSqrt2 = 1.414213562373095;
constexpr Real kSqrt1p5 = 1.224744871391589;
constexpr Real kIterationTolerance = 0.009999999776482582;  // 0.01 in single precision

// The tensor laws fill at most a 3 x 3 block.
bool block_fits(Int ndi, Real* stresstens) {
  // ndi 0 passes and writes nothing; on refusal all nine entries are zeroed, so stresstens must
  // always hold a full 3 x 3 block.
  if (ndi >= 0 && ndi <= 3) return true;
  std::fill(stresstens, stresstens + 9, 0.0);
  record_error(kError, "Stress tensor law needs ndi between 0 and 3.", " Check ndi.");
  return false;
}

// The real inputs of a tensor law: the first that is not finite is refused
// and the stress tensor zeroed.
bool tensor_law_inputs(std::initializer_list<FiniteArg> args, const char* routine, Real* stresstens) {
  if (finite_inputs(args, routine)) return true;
  std::fill(stresstens, stresstens + 9, 0.0);
  return false;
}

// The inputs of the two laws that reduce G and K by the strain norms.
bool reduced_moduli_inputs(const Real* normdev, const Real* normvol, const Real* spureps, const Real* endstrandev,
                           const Real* g, const Real* gammag, const Real* gammak, const Real* komp, Int ndi,
                           const char* routine, Real* stresstens) {
  // The deviator count is formed in Long, so ndi squared is not computed in Int.
  return tensor_law_inputs({{normdev, 1, "normdev"},
                            {normvol, 1, "normvol"},
                            {spureps, 1, "spureps"},
                            {endstrandev, Long{ndi} * ndi, "endstrandev"},
                            {g, 1, "g"},
                            {gammag, 1, "gammag"},
                            {gammak, 1, "gammak"},
                            {komp, 1, "komp"}},
                           routine, stresstens);
}

// The strain and the first `nread` properties of a vector law: the first that
// is not finite is refused and the stress zeroed.
bool vector_law_inputs(const Real* strain, const Real* props, Int nread, const char* routine, Real* stress) {
  if (finite_inputs({{strain, 6, "strain"}, {props, nread, "props"}}, routine)) return true;
  std::fill(stress, stress + 6, 0.0);
  return false;
}

// Only the leading ndi x ndi block of the column-major 3 x 3 stress is written. For example, with
// kstar 1000 and spureps 0.003, each diagonal entry gains 3 on top of 2 gstar dev(i, i).
void fill_lame(Real spureps, const Real* endstrandev, Real gstar, Real kstar, Real* stresstens, Int ndi) {
  const auto dev = mat(endstrandev, ndi, ndi);
  const auto s = mat(stresstens, 3, 3);
  for (Int j = 1; j <= ndi; ++j)
    for (Int i = 1; i <= ndi; ++i) s(i, j) = 2.0 * gstar * dev(i, j) + (i == j ? kstar * spureps : 0.0);
}

// The vector laws read six strain entries and build 3 x 3 tensors.
bool three_dimensional(const Int* ntens, const Int* ndi, const Int* nprops, Int needed, Real* stress) {
  if (*ntens == 6 && *ndi == 3 && *nprops >= needed) return true;
  // A wrong ntens zeroes ntens entries, not six; the message says whether the shape or the
  // property count failed.
  if (*ntens > 0) std::fill(stress, stress + *ntens, 0.0);
  if (*ntens != 6 || *ndi != 3)
    record_error(kError, "Stress law needs ntens 6 and ndi 3.");
  else
    record_error(kError, "Stress law needs " + std::to_string(needed) + " properties.");
  return false;
}

// The strain tensor with half the engineering shear strains off the diagonal.
Mat<3> strain_tensor(const Real* strain) {
  const auto e = Vec<6>::from(strain);
  // Entries 4, 5 and 6 are the 12, 13 and 23 engineering shears. For example, gamma12 = 0.002 puts
  // 0.001 at (1, 2) and (2, 1).
  return {{e(1), 0.5 * e(4), 0.5 * e(5), 0.5 * e(4), e(2), 0.5 * e(6), 0.5 * e(5), 0.5 * e(6), e(3)}};
}

Mat<3> deviator(const Mat<3>& t, Real trace) {
  Mat<3> dev = t;
  // Taking trace/3 from each diagonal entry leaves a deviator whose trace is zero up to rounding.
  for (int k = 1; k <= 3; ++k) dev(k, k) -= trace / 3.0;
  return dev;
}

// The square root of the sum of the squared entries, column by column.
Real frobenius(const Mat<3>& t) {
  Real s = 0.0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) s += t(i, j) * t(i, j);
  return std::sqrt(s);
}

// The isotropic stiffness block of E and nu with `shear` on the shear diagonal.
void isotropic_stiffness(Real* c, Int ntens, Int ndi, Real e, Real nu, Real shear) {
  const auto m = mat(c, ntens, ntens);
  std::fill(c, c + static_cast<Long>(ntens) * ntens, 0.0);
  // The denominator is zero at nu = 0.5 or -1. With nu = 0.25 it is 0.625, so the normal block
  // holds 1.2 E on the diagonal and 0.4 E off it.
  const Real denominator = (1.0 - 2.0 * nu) * (1.0 + nu);
  for (Int i = 1; i <= ndi; ++i)
    for (Int j = 1; j <= ndi; ++j) m(i, j) = (i == j ? (1.0 - nu) : nu) / denominator * e;
  // `shear` goes onto the diagonal unscaled, so it multiplies engineering shear strains directly.
  for (Int i = ndi + 1; i <= ntens; ++i) m(i, i) = shear;
}

}  // namespace

// full_set holds a tension-compression pair for each normal direction, then three shears. A
// positive sign picks the first of the pair; zero or a negative sign picks the second. For
// example, criterion(2) = -1 gives reduced(2) = full(4). Only the first three signs are read.
void GetComponentsTensionCompression(const Real* full_set, Real* reduced_set, const Real* criterion) {
  // A sign that is not finite selects no side.
  if (!finite_inputs({{criterion, 3, "criterion"}}, "GetComponentsTensionCompression")) {
    std::fill(reduced_set, reduced_set + 6, 0.0);
    return;
  }
  const auto full = vec(full_set, 9);
  const auto reduced = vec(reduced_set, 6);
  const auto sign = vec(criterion, 6);
  for (Int k = 1; k <= 3; ++k) reduced(k) = sign(k) > 0.0 ? full(2 * k - 1) : full(2 * k);
  for (Int k = 4; k <= 6; ++k) reduced(k) = full(k + 3);
}

void GetLameStress(const Real* spureps, const Real* endstrandev, const Real* g, const Real* komp, Real* stresstens,
                   const Int* ndi) {
  if (!block_fits(*ndi, stresstens)) return;
  // This is the linear law: g and komp are used as given, and komp multiplies the trace on the
  // diagonal.
  fill_lame(*spureps, endstrandev, *g, *komp, stresstens, *ndi);
}

void GetKaestnerStress(const Real* normdev, const Real* normvol, const Real* spureps, const Real* endstrandev,
                       const Real* g, const Real* gammag, const Real* gammak, const Real* komp, Real* stresstens,
                       const Int* ndi) {
  if (!block_fits(*ndi, stresstens)) return;
  if (!reduced_moduli_inputs(normdev, normvol, spureps, endstrandev, g, gammag, gammak, komp, *ndi, "GetKaestnerStress",
                             stresstens))
    return;
  Real dg = 0.0, dk = 0.0;
  NLKaestner(&dg, gammag, normdev);
  NLKaestner(&dk, gammak, normvol);
  // Each factor NLKaestner writes lowers its modulus to (1 - d) times its value.
  fill_lame(*spureps, endstrandev, *g * (1.0 - dg), *komp * (1.0 - dk), stresstens, *ndi);
}

void GetKrauseStress(const Real* normdev, const Real* normvol, const Real* spureps, const Real* endstrandev,
                     const Real* g, const Real* gammag, const Real* gammak, const Real* komp, Real* stresstens,
                     const Int* ndi) {
  if (!block_fits(*ndi, stresstens)) return;
  if (!reduced_moduli_inputs(normdev, normvol, spureps, endstrandev, g, gammag, gammak, komp, *ndi, "GetKrauseStress",
                             stresstens))
    return;
  Real dg = 0.0, dk = 0.0;
  NLKrause(&dg, gammag, normdev);
  NLKrause(&dk, gammak, normvol);
  // As in the Kaestner law, but with the factors that NLKrause writes.
  fill_lame(*spureps, endstrandev, *g * (1.0 - dg), *komp * (1.0 - dk), stresstens, *ndi);
}

void GetStressFromNonConstPoisson(const Real* normdev, const Real* normvol, const Real* spureps,
                                  const Real* endstrandev, const Real* e, const Real* g, const Real* nu,
                                  const Real* num, const Real* gamma, Real* stresstens, const Int* ndi) {
  (void)normvol;
  if (!block_fits(*ndi, stresstens)) return;
  if (!tensor_law_inputs({{normdev, 1, "normdev"},
                          {spureps, 1, "spureps"},
                          {endstrandev, Long{*ndi} * *ndi, "endstrandev"},
                          {e, 1, "e"},
                          {g, 1, "g"},
                          {nu, 1, "nu"},
                          {num, 1, "num"},
                          {gamma, 1, "gamma"}},
                         "GetStressFromNonConstPoisson", stresstens))
    return;
  // The secant shear modulus. For example, g = 1000, gamma = 10 and normdev = 0.0707 give
  // sqrt2·10·0.0707 ≈ 1, so geff ≈ 500.
  const Real geff = *g / (1.0 + kSqrt2 * *gamma * *normdev);
  const Real nustar =
      std::min(*nu + *num * (*e - 2.0 * geff * (1.0 + *nu + *num * *e) / (1.0 + 2.0 * *num * geff)), 0.47);
  // The bulk modulus follows from geff and nustar through the isotropic relation K = 2G(1 + nu) /
  // (3(1 - 2nu)).
  const Real keff = 2.0 * geff * (1.0 + nustar) / (3.0 * (1.0 - 2.0 * nustar));
  fill_lame(*spureps, endstrandev, geff, keff, stresstens, *ndi);
}

void GetStressFromIsotropicViscoElasticity(Real* stress, const Real* strain, const Real* props, const Int* ntens,
                                           const Int* ndi, const Int* nprops) {
  if (!three_dimensional(ntens, ndi, nprops, 5, stress)) return;
  // The selector props(5) has a refusal of its own below.
  if (!vector_law_inputs(strain, props, 4, "GetStressFromIsotropicViscoElasticity", stress)) return;
  const auto p = vec(props, *nprops);
  // The selector is compared for exact equality with 0, 1, 2 and 3.
  const Real e = p(1), gamma = p(2), nu = p(3), num = p(4), law = p(5);
  const Mat<3> eps = strain_tensor(strain);
  Real tr = eps(1, 1) + eps(2, 2) + eps(3, 3);
  const Mat<3> dev = deviator(eps, tr);
  Real normdev = frobenius(dev);
  // normvol here is the absolute trace, while normdev is the Frobenius norm of the deviator.
  Real normvol = std::fabs(tr);
  Real g = e / (2.0 * (1.0 + nu));
  Real k = e / (3.0 * (1.0 - 2.0 * nu));
  Real gammak = gamma / (1.0 - 2.0 * nu);
  Real gammag = kSqrt1p5 * gamma / (1.0 + nu);
  Real young = e, poisson = nu, gamma_nu = gamma, slope = num;
  // ndi is passed as 3, so the full 3 x 3 block is filled before conversion to Nye order.
  const Int three = 3;
  Mat<3> sigma;
  if (law == 0.0) {
    GetLameStress(&tr, dev.data(), &g, &k, sigma.data(), &three);
  } else if (law == 1.0) {
    GetKaestnerStress(&normdev, &normvol, &tr, dev.data(), &g, &gammag, &gammak, &k, sigma.data(), &three);
  } else if (law == 2.0) {
    GetKrauseStress(&normdev, &normvol, &tr, dev.data(), &g, &gammag, &gammak, &k, sigma.data(), &three);
  } else if (law == 3.0) {
    GetStressFromNonConstPoisson(&normdev, &normvol, &tr, dev.data(), &young, &g, &poisson, &slope, &gamma_nu,
                                 sigma.data(), &three);
  } else {  // the stress stays zero
    record_error(kError, "Selector props(5) not 0, 1, 2 or 3.");
  }
  NyeNotation(stress, sigma.data());
}

void GetStressFromCubicElasticity(Real* stress, const Real* endstran, const Real* props, const Int* ntens,
                                  const Int* ndi, const Int* nprops, const Real* c, const Int* noel) {
  if (!three_dimensional(ntens, ndi, nprops, 2, stress)) return;
  const Real temperature = props[0], factor = props[1];
  const Mat<3> eps = strain_tensor(endstran);
  const Real tr = eps(1, 1) + eps(2, 2) + eps(3, 3);
  // A negative trace, or -0.0, gives -1. The volumetric and normal norms then carry the trace's
  // sign, while the shear norm stays non-negative.
  const Real sign = (tr < 0.0 || (tr == 0.0 && std::signbit(tr))) ? -1.0 : 1.0;

  // Volumetric, normal deviatoric and shear parts, and their signed norms.
  Mat<3> vol, normal, shear = eps;
  // vol + normal + shear rebuilds eps. For example, a diagonal of (0.003, 0, 0) gives vol 0.001 on
  // each diagonal entry and normal (0.002, -0.001, -0.001).
  for (int k = 1; k <= 3; ++k) {
    vol(k, k) = tr / 3.0;
    normal(k, k) = eps(k, k) - tr / 3.0;
    shear(k, k) = 0.0;
  }
  const Real nv = sign * frobenius(vol), nn = sign * frobenius(normal), ns = frobenius(shear);

  namespace md = materialdata;
  Vec<3> alpha;
  // One curve from the material data for each part. Each is evaluated at that part's signed norm
  // and at props(1), read as the temperature.
  const struct { const Allocatable<Real, 3>& field; Int ndata; Real x; } curves[3] = {
      {md::alpha1props, md::nalpha1data, nv}, {md::alpha2props, md::nalpha2data, nn}, {md::alpha3props, md::nalpha3data, ns}};
  for (int k = 0; k < 3; ++k) {
    const auto& f = curves[k].field;
    if (!curve_value(alpha(k + 1), f.data(), f.extent(0), f.extent(1), f.extent(2), curves[k].ndata, 2, curves[k].x,
                     temperature, true)) {
      // A failed curve lookup zeroes the whole stress.
      std::fill(stress, stress + 6, 0.0);
      return;
    }
  }
  Mat<3> sigma;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i)
      sigma(i, j) = factor * (alpha(1) * vol(i, j) + alpha(2) * normal(i, j) + alpha(3) * shear(i, j));
  NyeNotation(stress, sigma.data());
}

void GetStressFromNonlinearIsotropic(Real* stress, const Real* strain, const Real* props, const Int* ntens,
                                     const Int* ndi, const Int* nprops) {
  if (!three_dimensional(ntens, ndi, nprops, 5, stress)) return;
  if (!vector_law_inputs(strain, props, 5, "GetStressFromNonlinearIsotropic", stress)) return;
  const auto p = vec(props, *nprops);
  const Real eini = p(1), gamma_n = p(2), gini = p(3), nuini = p(4), gamma_s = p(5);
  const auto e = vec(strain, 6);
  const Real normnormal = std::sqrt(e(1) * e(1) + e(2) * e(2) + e(3) * e(3));
  const Real normshear = std::sqrt(e(4) * e(4) + e(5) * e(5) + e(6) * e(6));
  // The modulus falls with the normal-strain norm, through a factor that depends on nu via
  // sqrt(nu² + 1).
  const auto modulus = [&](Real nu) { return eini / (gamma_n / std::sqrt(nu * nu + 1.0) * normnormal + 1.0); };
  // The Poisson ratio rises linearly as the modulus falls and is capped at 0.46. For example, eini
  // 3000, young 2000 and nuini 0.35 give 0.39.
  const auto poisson = [&](Real young) { return std::min((eini - young) * 4.0e-5 + nuini, 0.46); };

  Real eold = modulus(nuini);
  const Real nuold = poisson(eold);
  Real enew = modulus(nuold);
  Real nunew = poisson(enew);
  // The shear modulus depends only on the engineering shear norm and is not iterated.
  const Real shear = gini / (normshear * gamma_s + 1.0);
  // The loop is entered only if the second Poisson ratio moved by more than 1 % relative. It runs
  // at most six passes (i = 0 to 5) and traces each one.
  if (std::fabs(nuold - nunew) / nunew > kIterationTolerance) {
    Int i = 0;
    while (std::fabs(eold - enew) / enew > kIterationTolerance && i <= 5) {
      TraceRecord().text("Iteration ").integer(i).write();
      ++i;
      const Real etrial = modulus(nunew);
      const Real nutrial = poisson(etrial);
      // Once the Poisson ratio settles within tolerance, the trial pair is taken and the loop
      // ends.
      if (!(std::fabs(nunew - nutrial) / nutrial > kIterationTolerance)) {
        enew = etrial;
        nunew = nutrial;
        break;
      }
      eold = enew;
      enew = etrial;
      nunew = nutrial;
    }
  }
  Mat<6> stiffness;
  // The shear diagonal is G itself, since it multiplies engineering shears.
  isotropic_stiffness(stiffness.data(), 6, 3, enew, nunew, shear);
  (stiffness * Vec<6>::from(strain)).to(stress);
}

namespace {

// Resin moduli of one sign of the volumetric strain.
struct ResinBranch {
  // Secant moduli, decay rates, thresholds and creep-branch constants for the shear (g) and bulk
  // (k) parts.
  Real g, gamma_g, normal_threshold, g_creep, gamma_g_creep;
  Real k, gamma_k, volumetric_threshold, k_creep, gamma_k_creep;
};

// The tension branch serves a trace of zero or more, the compression branch a negative trace; both
// share the shear constants below.
constexpr ResinBranch kTension = {2541.75978925, 13.8361690875, 0.0586801786795, 71171243.2236, 1074682.92535,
                                  4871.70629979, 13.732719812,  0.05912221968173981, 189806025.077, 1484162.32322};
constexpr ResinBranch kCompression = {2844.74195527, 10.8020389124, 0.0568363759446, 94899909.3371, 1084488.43482,
                                      7992.37025439, 10.7642249043, 0.0570360383455, 759238107.839, 3077414.06005};
constexpr Real kGs = 2692.3559712, kGammaGs = 19.3641099237, kShearThreshold = 0.04327625;
constexpr Real kGsCreep = 4447152.2077, kGammaGsCreep = 88218.6212448;

// Exponential decay up to the threshold, the creep branch beyond it.
Real resin_modulus(Real norm, Real m0, Real gamma, Real threshold, Real creep, Real gamma_creep) {
  // At the threshold itself the exponential branch is used.
  return norm <= threshold ? m0 / std::exp(gamma * norm) : creep / (gamma_creep * norm + 1.0);
}

}  // namespace

void GetStressFromDevVolDecomposition(Real* stress, const Real* strain, const Real* props, const Int* ntens,
                                      const Int* ndi, const Int* nprops, Real* ddsdde) {
  if (!three_dimensional(ntens, ndi, nprops, 5, stress)) {
    // On refusal the tangent is zeroed over ntens x ntens entries as well.
    if (*ntens > 0) std::fill(ddsdde, ddsdde + static_cast<Long>(*ntens) * *ntens, 0.0);
    return;
  }
  const auto e = vec(strain, 6);
  const Mat<3> eps = strain_tensor(strain);
  const Real tr = e(1) + e(2) + e(3);
  const Mat<3> dev = deviator(eps, tr);
  // Here normvol is the norm of the strain's diagonal, not of the trace. The two deviator norms
  // split its diagonal from its tensor shears.
  const Real normvol = std::sqrt(eps(1, 1) * eps(1, 1) + eps(2, 2) * eps(2, 2) + eps(3, 3) * eps(3, 3));
  const Real normdevnormal = std::sqrt(dev(1, 1) * dev(1, 1) + dev(2, 2) * dev(2, 2) + dev(3, 3) * dev(3, 3));
  const Real normdevshear = std::sqrt(dev(1, 2) * dev(1, 2) + dev(1, 3) * dev(1, 3) + dev(2, 3) * dev(2, 3));

  const ResinBranch& b = tr >= 0.0 ? kTension : kCompression;
  const Real g = resin_modulus(normdevnormal, b.g, b.gamma_g, b.normal_threshold, b.g_creep, b.gamma_g_creep);
  const Real k = resin_modulus(normvol, b.k, b.gamma_k, b.volumetric_threshold, b.k_creep, b.gamma_k_creep);
  const Real gs = resin_modulus(normdevshear, kGs, kGammaGs, kShearThreshold, kGsCreep, kGammaGsCreep);

  std::fill(stress, stress + 6, 0.0);
  if (vec(props, *nprops)(5) == 1.0) {
    Mat<3> sigma;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) sigma(i, j) = i == j ? g * dev(i, i) + k * tr : gs * dev(i, j);
    NyeNotation(stress, sigma.data());
  } else {  // the stress stays zero; the tangent is still formed
    record_error(kError, "Selector props(5) not 1.");
  }

  const auto c = mat(ddsdde, 6, 6);
  std::fill(ddsdde, ddsdde + 36, 0.0);
  for (Int i = 1; i <= 3; ++i)
    for (Int j = 1; j <= 3; ++j) c(i, j) = i == j ? k + 2.0 * g / 3.0 : k - g / 3.0;
  // gs/2, because the stress uses tensor shear, half the engineering strain that the tangent
  // multiplies.
  for (Int i = 4; i <= 6; ++i) c(i, i) = gs / 2.0;
}

}  // namespace qw
