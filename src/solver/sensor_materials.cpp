#include "solver/sensor_materials.hpp"

#include <algorithm>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/impactor_column.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/lamina_stress_update.hpp"
#include "solver/job_control_state.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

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

// The impactor's load column as the sensor reads and writes it.
constexpr Int kLoadRows = 12;
constexpr Int kLoadKindRow = 1;          // dprops: 1 a point load, -1 once a sensor took it over
constexpr Int kHalfWidthRows = 8;        // dprops 8-9: the contact-zone half widths
constexpr Int kSecondHalfWidthRows = 10; // dprops 10-11: the second pair, cleared

// The impactor's column (cprops) the sensor mirrors: its motion (u, v, a) to
// state 1-3, and in impact steps its contact (force, radius, depth) to state 4-6.
constexpr Int kMotionRows = impactor::kDisplacement;
constexpr Int kContactRows = impactor::kForce;

// The properties a sensor reads: two are the contact-zone half widths, any
// other count is not read.
Int half_width_count(Int nprops) { return nprops == 2 ? 2 : 0; }

// Two properties: the contact-zone half widths go to the load record, and a
// point load (kind 1) is marked as taken over (-1).
void hand_over_contact_zone(const Real* props, Int nprops, Real* dprops) {
  if (half_width_count(nprops) == 0) return;
  const auto d = vec(dprops, kLoadRows);
  if (d(kLoadKindRow) == 1.0) d(kLoadKindRow) = -1.0;
  const auto half_widths = vec(props, 2);
  d(kHalfWidthRows) = half_widths(1);
  d(kHalfWidthRows + 1) = half_widths(2);
  d(kSecondHalfWidthRows) = 0.0;
  d(kSecondHalfWidthRows + 1) = 0.0;
}

// Whether the state takes the contact rows too: in impact steps, when it has
// room for them.
bool mirrors_contact_rows(Int nstatv, Int stepid) { return stepid == kStepImpact && nstatv > 5; }

// State value i of the point (1-based), written through `put`.
template <class Put>
void mirror_impactor(Put put, Int nstatv, Int stepid, const Real* cprops) {
  const auto c = vec(cprops, impactor::kRows);
  for (Int i = 1; i <= std::min(nstatv, 3); ++i) put(i, c(kMotionRows + i - 1));
  if (mirrors_contact_rows(nstatv, stepid))
    for (Int i = 1; i <= 3; ++i) put(3 + i, c(kContactRows + i - 1));
}

// The rows of the impactor's column that mirror_impactor copies, for the
// input checks.
ReadRows impactor_rows(const Real* cprops, Int nstatv, Int stepid) {
  if (mirrors_contact_rows(nstatv, stepid)) return {cprops, kContactRows, kMotionRows + 2};
  return {cprops, kMotionRows, kMotionRows + std::min(nstatv, 3) - 1};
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
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const Int n = *ntens, nsv = std::max(*nstatv, 0);
  *spd = 0.0;
  *scd = 0.0;
  std::fill_n(statev, nsv, 0.0);
  if (!accept_stress_components(*ndi, *nshr, n, stress, ddsdde, "umat_sensor")) return;
  if (!check_point_inputs(stress, ddsdde, n, nullptr, dstran, nullptr, 0, "umat_sensor",
                          {.props = props,
                           .nprops = half_width_count(*nprops),
                           .impactor = impactor_rows(cprops, nsv, *stepid)}))
    return;
  const auto stress_old = Vec<6>::from(stress, n);
  isotropic_tangent(ddsdde, *ndi, n);
  // Incremental update with engineering shear strains.
  const Vec<6> zero{};
  GetStressVector(stress, ddsdde, zero.data(), dstran, ndi, ntens, &kFalse, &kFalse);
  GetSpecificStrainEnergy(sse, stress, stress_old.data(), zero.data(), dstran, ndi, ntens, &kFalse, &kFalse);

  hand_over_contact_zone(props, *nprops, dprops);
  const auto state = vec(statev, nsv);
  mirror_impactor([&](Int i, Real x) { state(i) = x; }, nsv, *stepid, cprops);
}

void vumat_sensor(const Int* nblock, const Int* ndir, const Int* nshr, const Int* nstatev, const Int* /*nfieldv*/,
                  const Int* nprops, const Int* /*lanneal*/, const Real* /*steptime*/, const Real* /*totaltime*/,
                  const Real* /*dt*/, const char* /*cmname*/, const Real* /*coordmp*/,
                  const Real* /*charlength*/, const Real* props, const Real* density, Real* straininc,
                  const Real* /*relspininc*/, const Real* /*tempold*/, const Real* /*stretchold*/,
                  const Real* /*defgradold*/, const Real* /*fieldold*/, const Real* stressold,
                  const Real* stateold, const Real* enerinternold, const Real* /*enerinelasold*/,
                  const Real* /*tempnew*/, const Real* /*stretchnew*/, const Real* /*defgradnew*/,
                  const Real* /*fieldnew*/, Real* stressnew, Real* statenew, Real* enerinternnew,
                  Real* enerinelasnew, const Int* stepid, const Real* cprops, Real* dprops,
                  TextLen /*cmname_len*/) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const Int nb = *nblock, n = *ndir + *nshr, nsv = std::max(*nstatev, 0);
  if (nb <= 0) return;
  std::fill_n(stressnew, static_cast<Long>(nb) * std::max(n, 0), 0.0);
  std::fill_n(statenew, static_cast<Long>(nb) * nsv, 0.0);
  std::fill_n(enerinelasnew, nb, 0.0);
  if (!check_stress_components(*ndir, *nshr, n, "vumat_sensor")) {
    std::fill_n(enerinternnew, nb, 0.0);
    return;
  }
  // Refused points keep their state; the others mirror the impactor.
  const RefusedPoints refused =
      check_block_inputs(nb, n, stressold, straininc, nullptr, 0, enerinternold, density, "vumat_sensor",
                         {.props = props,
                          .nprops = half_width_count(*nprops),
                          .impactor = impactor_rows(cprops, nsv, *stepid)});
  if (refused.all())
    return keep_refused_points(refused, nb, n, nsv, stateold, stressnew, statenew, enerinternnew, enerinelasnew);
  Mat<6> tangent;
  isotropic_tangent(tangent.data(), *ndir, n);
  const auto sold = mat(stressold, nb, n);
  const auto snew = mat(stressnew, nb, n);
  const auto deps = mat(straininc, nb, n);
  const auto state = mat(statenew, nb, std::max(nsv, 1));
  const auto energy_old = vec(enerinternold, nb), rho = vec(density, nb);
  const auto energy_new = vec(enerinternnew, nb);
  const Vec<6> zero{};
  const bool plane_stress = *ndir == 3 && *nshr == 1;

  for (Int k = 1; k <= nb; ++k) {
    if (refused(k)) continue;
    Vec<6> increment, dsigma, s_old;
    for (Int i = 1; i <= n; ++i) {
      increment(i) = deps(k, i);
      s_old(i) = sold(k, i);
    }
    // Tensorial shear strain increments, doubled inside as the explicit convention asks.
    GetStressVector(dsigma.data(), tangent.data(), zero.data(), increment.data(), ndir, &n, &kFalse, &kTrue);
    if (plane_stress) {
      deps(k, 3) = -kPlaneStressFactor * (dsigma(1) + dsigma(2));
      increment(3) = deps(k, 3);
    }
    const Vec<6> s_new = s_old + dsigma;
    for (Int i = 1; i <= n; ++i) snew(k, i) = s_new(i);
    Real energy = 0.0;
    GetSpecificStrainEnergy(&energy, s_new.data(), s_old.data(), zero.data(), increment.data(), ndir, &n, &kFalse,
                            &kTrue);
    energy_new(k) = energy_old(k) + energy / rho(k);
    hand_over_contact_zone(props, *nprops, dprops);
    mirror_impactor([&](Int i, Real x) { state(k, i) = x; }, nsv, *stepid, cprops);
  }
  keep_refused_points(refused, nb, n, nsv, stateold, stressnew, statenew, enerinternnew, enerinelasnew);
}

}  // namespace qw
