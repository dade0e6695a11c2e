#include "solver/fiber_points.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/lamina_constants.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/table_interpolation.hpp"
#include "solver/missing_material.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

constexpr Real kUninitialisedMarker = 9.9e34;

// The state the implicit point writes: the failure index and the marker of a
// state in use, the last entry written.
constexpr Int kFailureIndexEntry = 3;
constexpr Int kStateWritten = 12;

// A property set: the nine constants, Xt, Xc and (with two sets) its temperature.
constexpr Int kXtEntry = 10, kXcEntry = 11, kSetLength = 12;
using FibreSet = Vec<11>;

// The eleven fibre properties at temperature t from one set (nprops <= 23) or
// two sets with their temperatures in 12 and 24.
FibreSet fibre_properties(const Real* props, Int nprops, Real t) {
  if (nprops <= 23) return FibreSet::from(props);
  const auto first = Vec<kSetLength>::from(props), second = Vec<kSetLength>::from(props + kSetLength);
  // Order the two sets by temperature; a tie keeps props(24) as the lower one.
  const bool first_lower = first(kSetLength) < second(kSetLength);
  const auto& low = first_lower ? first : second;
  const auto& high = first_lower ? second : first;
  const Real t1 = low(kSetLength), t2 = high(kSetLength);
  FibreSet eleven;
  if (t <= t1) {
    eleven = FibreSet::from(low.data());
  } else if (t >= t2) {
    eleven = FibreSet::from(high.data());
  } else {
    const Real x[2] = {t1, t2};
    const Int two = 2, one = 1;
    for (int i = 1; i <= 11; ++i) {
      const Real y[2] = {low(i), high(i)};
      linearinterpolation(&eleven(i), x, y, &t, &two, &one);
    }
  }
  return eleven;
}

}  // namespace

void usermat_fiber(const Int*, const Int*, const Int*, const Int*, const Int*, const Int*, const Int*, Int* keycut,
                   const Int* ndirect, const Int* nshear, const Int* ncomp, const Int*, const Int* nprop, const Real*,
                   const Real*, const Real*, const Real*, Real* stress, Real*, Real* dsdepl, Real* sedel,
                   Real* sedpl, Real* epseq, const Real*, const Real* dstrain, const Real*, const Real* prop,
                   const Real*, Real*, const Real*, const Real*, Real* tsstif, Real* epszz, Real*, Real*, Real*,
                   Real*, Real*, Real*, Real*, Real*) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  *keycut = 0;
  if (!accept_stress_components(*ndirect, *nshear, *ncomp, stress, dsdepl, "usermat_fiber")) return;
  const Int n = *ncomp;
  if (!check_point_inputs(stress, dsdepl, n, nullptr, dstrain, nullptr, 0, "usermat_fiber",
                          {.props = prop, .nprops = *nprop})) return;
  *sedel = *sedpl = *epseq = *epszz = 0.0;
  const auto stress0 = Vec<6>::from(stress, n);
  if (const auto fault = elastic_constants_fault(prop, *nprop); !fault.empty())
    return fail_without_material(fault, "usermat_fiber", stress, dsdepl, n);
  Vec<9> nine;
  GetNyeProperties(nine.data(), prop, nprop);
  if (n == 6) {
    Mat<6> nye, voigt;
    const Int six = 6, to_cyclic = 2;
    GetNyeStiffnessMatrix(nye.data(), nine.data(), &six, nullptr);
    FlipVoigtNyeNotation(voigt.data(), nye.data(), &six);
    FlipVoigtCyclicNotation(dsdepl, voigt.data(), &six, &to_cyclic);
  } else {
    GetNyeStiffnessMatrix(dsdepl, nine.data(), ncomp, nullptr);
  }
  const auto D = Mat<6>::from(dsdepl, n, n);
  const auto deps = Vec<6>::from(dstrain, n);
  const Vec<6> sig = stress0 + D * deps;
  sig.to(stress, n);
  *sedel = dot(0.5 * (sig + stress0), deps);
  const Real e1 = nine(1), e2 = nine(2), nu13 = nine(5), nu23 = nine(6), g13 = nine(8), g23 = nine(9);
  tsstif[0] = g13;
  if (n == 3 && *ndirect == 2) *epszz = -(nu13 / e1) * sig(1) - (nu23 / e2) * sig(2);
  if ((*ndirect == 2 || *ndirect == 3) && n < 5) tsstif[1] = g23;
}

void umat_fiber(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real*, Real*, Real*,
                Real*, const Real* stran, const Real* dstran, const Real*, const Real*, const Real* temp,
                const Real* dtemp, const Real*, const Real*, const char* materl, const Int* ndi, const Int* nshr,
                const Int* ntens, const Int* nstatv, const Real* props, const Int* nprops, const Real*, const Real*,
                Real*, const Real*, const Real*, const Real*, const Int*, const Int*, const Int*, const Int*,
                const Int*, const Int* kinc, TextLen materl_len) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "umat_fiber")) return;
  const Int n = *ntens, np = *nprops, ns = *nstatv;
  // The temperature is read only to interpolate between two property sets.
  const bool two_sets = np >= 24;
  if (!check_point_inputs(stress, ddsdde, n, stran, dstran, statev, ns, "umat_fiber",
                          {.props = props, .nprops = np, .temp = two_sets ? temp : nullptr,
                           .dtemp = two_sets ? dtemp : nullptr}))
    return;
  *spd = *scd = 0.0;
  if (*kinc <= 1 && ns < kStateWritten) {
    std::string name(materl, std::min<TextLen>(materl_len, 80));
    name.resize(80, ' ');
    std::printf("****WARNING: To less nstatev allocated for material %s\n", name.c_str());
    std::fflush(stdout);
  }
  if (np < 11 || n < 1 || n > 6) {
    record_error(kError, "umat_fiber: needs eleven properties and at most six stress components", {}, {np, n});
    return zero_stress_and_tangent(stress, ddsdde, n);
  }
  // A shorter state would lose the failure history of the fibre.
  if (ns < kStateWritten) return fail_without_material("Too few state variables", "umat_fiber", stress, ddsdde, n);
  const auto sv = vec(statev, ns);
  if (*kinc <= 1 && sv(ns) >= kUninitialisedMarker) sv(ns) = 0.0;
  FibreSet eleven = fibre_properties(props, np, *temp + *dtemp);
  if (has_no_material(eleven.data(), 9))
    return fail_without_material(kNoPropsMaterial, "umat_fiber", stress, ddsdde, n);
  // The residual stiffness factor exists for 12 and 25 properties only; any
  // other count keeps the failed fibre's stiffness. It scales the moduli (E1,
  // E2, E3, G12, G13, G23), so the whole stiffness scales by it; the Poisson
  // ratios stay.
  const auto P = vec(props, np);
  const Real rfb = np == 12 ? P(12) : np == 25 ? P(25) : 1.0;
  const bool failed = sv(kFailureIndexEntry) >= 1.0;
  if (np > 11 && failed)
    for (int i : {1, 2, 3, 7, 8, 9}) eleven(i) *= rfb;

  GetNyeStiffnessMatrix(ddsdde, eleven.data(), ntens, nullptr);
  const auto D = Mat<6>::from(ddsdde, n, n);
  const Vec<6> total = Vec<6>::from(stran, n) + Vec<6>::from(dstran, n);
  const Vec<6> sig = D * total;
  sig.to(stress, n);
  const Real x = sig(1) > 0.0 ? eleven(kXtEntry) : eleven(kXcEntry);
  sv(kFailureIndexEntry) = std::max(std::min(std::abs(sig(1) / x), 1.0), sv(kFailureIndexEntry));
  sv(kStateWritten) = kHuge;
  *sse = dot(0.5 * sig, total);
}

}  // namespace qw
