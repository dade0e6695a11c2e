#include "solver/sensor_materials.hpp"

#include <algorithm>
#include <array>

#include "core/array_view.hpp"
#include "mechanics/lamina_stress_update.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

constexpr Logical kFalse = 0;
constexpr Logical kTrue = 1;
constexpr Int kImpactStep = 3;

// E = 1e-20, nu = 0.49.
constexpr Real kLambda = 1.6442953020134214e-19;
constexpr Real kLambdaPlus2G = 1.711409395973153e-19;
constexpr Real kShearModulus = 3.355704697986577e-21;
constexpr Real kPlaneStressFactor = 4.9e19;   // nu / E

// The isotropic tangent on ntens components, ndi direct ones first.
void isotropic_tangent(Real* ddsdde, Int ndi, Int ntens) {
  auto c = mat(ddsdde, ntens, ntens);
  std::fill_n(ddsdde, static_cast<Long>(ntens) * ntens, 0.0);
  for (Int i = 1; i <= ndi; ++i)
    for (Int j = 1; j <= ndi; ++j) c(i, j) = i == j ? kLambdaPlus2G : kLambda;
  for (Int i = ndi + 1; i <= ntens; ++i) c(i, i) = kShearModulus;
}

// Two properties: the contact-zone half widths go to the load record, and a
// point load (kind 1) is marked as taken over (-1).
void hand_over_contact_zone(const Real* props, Int nprops, Real* dprops) {
  if (nprops != 2) return;
  if (dprops[0] == 1.0) dprops[0] = -1.0;
  dprops[7] = props[0];
  dprops[8] = props[1];
  dprops[9] = 0.0;
  dprops[10] = 0.0;
}

// State value i of the point (1-based), written through `put`.
template <class Put>
void mirror_impactor(Put put, Int nstatv, Int stepid, const Real* cprops) {
  for (Int i = 1; i <= std::min(nstatv, 3); ++i) put(i, cprops[3 + i - 1]);
  if (stepid == kImpactStep && nstatv > 5)
    for (Int i = 1; i <= 3; ++i) put(3 + i, cprops[i - 1]);
}

}  // namespace

void umat_sensor(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real* /*rpl*/,
                 Real* /*ddsddt*/, Real* /*drplde*/, Real* /*drpldt*/, const Real* /*stran*/, const Real* dstran,
                 const Real* /*time*/, const Real* /*dtime*/, const Real* /*temp*/, const Real* /*dtemp*/,
                 const Real* /*predef*/, const Real* /*dpred*/, const char* /*materl*/, const Int* ndi,
                 const Int* nshr, const Int* ntens, const Int* nstatv, const Real* props, const Int* nprops,
                 const Real* /*coords*/, const Real* /*drot*/, Real* /*pnewdt*/, const Real* /*celent*/,
                 const Real* /*dfgrd0*/, const Real* /*dfgrd1*/, const Int* /*noel*/, const Int* /*npt*/,
                 const Int* /*kslay*/, const Int* /*kspt*/, const Int* /*kinc*/, const Int* stepid,
                 const Real* cprops, Real* dprops, TextLen /*materl_len*/) {
  const Int n = *ntens, nsv = std::max(*nstatv, 0);
  *spd = 0.0;
  *scd = 0.0;
  std::fill_n(statev, nsv, 0.0);
  if (!check_stress_components(*ndi, *nshr, n, "umat_sensor")) {
    zero_stress_and_tangent(stress, ddsdde, n);
    return;
  }
  if (!check_point_inputs(stress, ddsdde, n, nullptr, dstran, nullptr, 0, "umat_sensor")) return;
  std::array<Real, 6> stress_old{};
  std::copy_n(stress, n, stress_old.begin());
  isotropic_tangent(ddsdde, *ndi, n);
  // Incremental update with engineering shear strains.
  const std::array<Real, 6> zero{};
  GetStressVector(stress, ddsdde, zero.data(), dstran, ndi, ntens, &kFalse, &kFalse);
  GetSpecificStrainEnergy(sse, stress, stress_old.data(), zero.data(), dstran, ndi, ntens, &kFalse, &kFalse);

  hand_over_contact_zone(props, *nprops, dprops);
  mirror_impactor([&](Int i, Real x) { statev[i - 1] = x; }, nsv, *stepid, cprops);
}

void vumat_sensor(const Int* nblock, const Int* ndir, const Int* nshr, const Int* nstatev, const Int* /*nfieldv*/,
                  const Int* nprops, const Int* /*lanneal*/, const Real* /*steptime*/, const Real* /*totaltime*/,
                  const Real* /*dt*/, const char* /*cmname*/, const Real* /*coordmp*/,
                  const Real* /*charlength*/, const Real* props, const Real* density, Real* straininc,
                  const Real* /*relspininc*/, const Real* /*tempold*/, const Real* /*stretchold*/,
                  const Real* /*defgradold*/, const Real* /*fieldold*/, const Real* stressold,
                  const Real* /*stateold*/, const Real* enerinternold, const Real* /*enerinelasold*/,
                  const Real* /*tempnew*/, const Real* /*stretchnew*/, const Real* /*defgradnew*/,
                  const Real* /*fieldnew*/, Real* stressnew, Real* statenew, Real* enerinternnew,
                  Real* enerinelasnew, const Int* stepid, const Real* cprops, Real* dprops,
                  TextLen /*cmname_len*/) {
  const Int nb = *nblock, n = *ndir + *nshr, nsv = std::max(*nstatev, 0);
  if (nb <= 0) return;
  std::fill_n(stressnew, static_cast<Long>(nb) * std::max(n, 0), 0.0);
  std::fill_n(statenew, static_cast<Long>(nb) * nsv, 0.0);
  std::fill_n(enerinelasnew, nb, 0.0);
  if (!check_stress_components(*ndir, *nshr, n, "vumat_sensor") ||
      !check_block_inputs(nb, n, stressold, straininc, nullptr, 0, enerinternold, density, "vumat_sensor")) {
    std::fill_n(enerinternnew, nb, 0.0);
    return;
  }
  std::array<Real, 36> tangent{};
  isotropic_tangent(tangent.data(), *ndir, n);
  const auto sold = mat(stressold, nb, n);
  const auto snew = mat(stressnew, nb, n);
  const auto deps = mat(straininc, nb, n);
  const auto state = mat(statenew, nb, std::max(nsv, 1));
  const std::array<Real, 6> zero{};
  const bool plane_stress = *ndir == 3 && *nshr == 1;

  for (Int k = 1; k <= nb; ++k) {
    std::array<Real, 6> increment{}, dsigma{}, s_old{}, s_new{};
    for (Int i = 1; i <= n; ++i) {
      increment[i - 1] = deps(k, i);
      s_old[i - 1] = sold(k, i);
    }
    // Tensorial shear strain increments, doubled inside as the explicit convention asks.
    GetStressVector(dsigma.data(), tangent.data(), zero.data(), increment.data(), ndir, &n, &kFalse, &kTrue);
    if (plane_stress) {
      deps(k, 3) = -kPlaneStressFactor * (dsigma[0] + dsigma[1]);
      increment[2] = deps(k, 3);
    }
    for (Int i = 1; i <= n; ++i) {
      s_new[i - 1] = s_old[i - 1] + dsigma[i - 1];
      snew(k, i) = s_new[i - 1];
    }
    Real energy = 0.0;
    GetSpecificStrainEnergy(&energy, s_new.data(), s_old.data(), zero.data(), increment.data(), ndir, &n, &kFalse,
                            &kTrue);
    enerinternnew[k - 1] = enerinternold[k - 1] + energy / density[k - 1];
    hand_over_contact_zone(props, *nprops, dprops);
    mirror_impactor([&](Int i, Real x) { state(k, i) = x; }, nsv, *stepid, cprops);
  }
}

}  // namespace qw
