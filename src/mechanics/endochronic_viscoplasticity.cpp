#include "mechanics/endochronic_viscoplasticity.hpp"

#include <array>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"

namespace qw {
namespace {

constexpr Int kMaxwellElements = 6;
constexpr Int kStateSize = 6 * (1 + kMaxwellElements);
constexpr Real kSqrtTwoThirds = 0.816496580927726;

Real trace3(const Vec<6>& v) { return v(1) + v(2) + v(3); }

// Deviator of a Nye vector (engineering or tensor shear alike: shear kept).
Vec<6> deviator(const Vec<6>& v) {
  Vec<6> dev = v;
  const Real mean = trace3(v) / 3.0;
  for (int k = 1; k <= 3; ++k) dev(k) -= mean;
  return dev;
}

// Deviatoric stress of a strain deviator with engineering shear: 2 g e on the
// normal components, g gamma on the shear components.
Real deviatoric_stress(Real g, const Vec<6>& dev, int i) { return (i <= 3 ? 2.0 * g : g) * dev(i); }

// One implicit-midpoint step of a relaxing stress with shear and bulk moduli
// (g, k) under the increment (dev_increment, trace_increment): the rate of
// relaxation is `decay` times the stress, `decay` being c dz for the
// endochronic part and dt/tau for a Maxwell element.
Vec<6> relaxed_update(const Vec<6>& old, Real g, Real k, const Vec<6>& dev_increment, Real trace_increment,
                      Real decay) {
  const Vec<6> s = deviator(old);
  const Real pressure_trace = trace3(old);
  const Real damping = 1.0 + decay / 2.0;
  const Real dp = (3.0 * k * trace_increment - pressure_trace * decay) / damping;
  Vec<6> updated;
  for (int i = 1; i <= 6; ++i) {
    const Real ds = (deviatoric_stress(g, dev_increment, i) - s(i) * decay) / damping;
    updated(i) = old(i) + ds + (i <= 3 ? dp / 3.0 : 0.0);
  }
  return updated;
}

// Norm of a strain with engineering shear: the tensor norm, sqrt(e_ij e_ij),
// which takes each shear component as gamma/2 twice; the same in every frame.
Real tensor_norm(const Vec<6>& normal, const Vec<6>& engineering) {
  Real sum = normal(1) * normal(1) + normal(2) * normal(2) + normal(3) * normal(3);
  Real shear = 0.0;
  for (int i = 4; i <= 6; ++i) shear += (engineering(i) / 2.0) * (engineering(i) / 2.0);
  return std::sqrt(sum + 2.0 * shear);
}

}  // namespace

void EndochroneViscoPlasticity(const Real* stran, const Real* dstrain, const Real* props_data, Real* stress,
                               Real* statev, const Real* dtime, const Logical* writesdv, const Logical* matstate,
                               const Int* nprops, const Int* nstatev) {
  const bool full = *matstate != 0;
  static constexpr Long kPoissonOnly[] = {3};  // the elastic part alone reads only nu
  if (*nprops < (full ? 11 : 3) || (full && *nstatev < kStateSize)) {
    Vec<6>::zero().to(stress);
    record_error(kError, "Too few properties or state variables.");
    return;
  }
  // An infinite softening or Poisson ratio divides the stress away to a
  // plausible zero: the constants and the time increment it reads must be finite.
  if (!(full ? finite_inputs({{props_data, 5 + kMaxwellElements, "props"}, {dtime, 1, "dtime"}},
                             "EndochroneViscoPlasticity")
             : finite_entries(props_data, kPoissonOnly, "props", "EndochroneViscoPlasticity"))) {
    Vec<6>::zero().to(stress);
    return;
  }
  const auto props = vec(props_data, *nprops);
  const Real e = full ? props(1) : 15.0;
  const Real b = full ? props(2) : 0.0;
  const Real nu = props(3);

  // Elastic part with exponential softening, from the total strain.
  const Vec<6> increment = Vec<6>::from(dstrain);
  const Vec<6> strain = Vec<6>::from(stran) + increment;
  const Real tr = trace3(strain);
  const Vec<6> dev = deviator(strain);
  const Real dev_norm = tensor_norm(dev, strain);
  const Real g = e / (2.0 * (1.0 + nu)), k = e / (3.0 * (1.0 - 2.0 * nu));
  const Real shear_softening = std::exp(b * dev_norm / (kSqrtTwoThirds * (1.0 + nu)));
  const Real bulk_softening = std::exp(b * std::abs(tr) / (1.0 - 2.0 * nu));
  Vec<6> total;
  for (int i = 1; i <= 6; ++i)
    total(i) = deviatoric_stress(g, dev, i) / shear_softening + (i <= 3 ? k * tr / bulk_softening : 0.0);
  if (!full) {
    total.to(stress);
    return;
  }

  // Increment measures; the intrinsic time is that of the whole increment.
  const Real tr_increment = trace3(increment);
  const Vec<6> dev_increment = deviator(increment);
  const Real dz = tensor_norm(increment, increment);

  // Endochronic plastic part.
  const Real ep = props(4), kernel = props(5) / std::sqrt(1.0 + 2.0 * nu * nu);
  const Real gp = ep / (2.0 * (1.0 + nu)), kp = ep / (3.0 * (1.0 - 2.0 * nu));
  std::array<Vec<6>, 1 + kMaxwellElements> updated{};
  updated[0] = relaxed_update(Vec<6>::from(statev), gp, kp, dev_increment, tr_increment, kernel * dz);

  // Maxwell elements, relaxation times 10^(m-2).
  for (Int m = 1; m <= kMaxwellElements; ++m) {
    const Real em = props(5 + m);
    const Real tau = std::pow(10.0, m - 2);
    updated[m] = relaxed_update(Vec<6>::from(statev + 6 * m), em / (2.0 * (1.0 + nu)), em / (3.0 * (1.0 - 2.0 * nu)),
                                dev_increment, tr_increment, *dtime / tau);
  }

  for (const Vec<6>& part : updated) total += part;
  total.to(stress);
  if (*writesdv != 0)
    for (Int m = 0; m <= kMaxwellElements; ++m) updated[m].to(statev + 6 * m);
}

}  // namespace qw
