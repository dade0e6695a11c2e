#include <algorithm>

#include "core/small_matrix.hpp"
#include "mechanics/nonlinear_isotropic.hpp"
#include "solver/resin_point_call.hpp"

namespace qw::resin_point {
namespace {

constexpr Int kLawProps = 8;

// The mean stress and the deviator of a stress 6-vector.
struct Parts {
  Real mean;
  Vec<6> dev;
};

Parts split(const Vec<6>& s) {
  Parts p{(s(1) + s(2) + s(3)) / 3.0, s};
  for (int k = 1; k <= 3; ++k) p.dev(k) -= p.mean;
  return p;
}

// The squared norm of a deviator in Nye order (the shears count twice).
Real norm2(const Vec<6>& d) {
  Real n = 0.0;
  for (int k = 1; k <= 6; ++k) n += (k <= 3 ? 1.0 : 2.0) * d(k) * d(k);
  return n;
}

}  // namespace

bool failed_secant_law(const Call& c) {
  return c.law >= 1 && c.law <= 3 && (c.degpeprops(1) != c.peprops(1) || c.degpeprops(2) != c.peprops(2));
}

Vec<16> failed_secant_props(const Call& c) {
  Vec<16> p;
  for (int k = 1; k <= kLawProps; ++k) {
    p(k) = c.peprops(k);
    p(kLawProps + k) = c.degpeprops(k);
  }
  return p;
}

void failed_secant_stress(Real* stress, const Real* strain, const Real* props, const Int* ntens, const Int* ndi,
                          const Int* /*nprops*/) {
  const Int eight = kLawProps;
  Vec<6> intact, degraded;
  GetStressFromIsotropicViscoElasticity(intact.data(), strain, props, ntens, ndi, &eight);
  GetStressFromIsotropicViscoElasticity(degraded.data(), strain, props + kLawProps, ntens, ndi, &eight);
  // Both laws are isotropic secant laws, 2 G* dev(e) + K* tr(e) I: each part
  // of the stress is taken from the law with the smaller secant modulus.
  const Parts i = split(intact), d = split(degraded);
  const bool dev_degraded = norm2(d.dev) <= norm2(i.dev);
  const bool mean_degraded = std::abs(d.mean) <= std::abs(i.mean);
  Vec<6> s = dev_degraded && mean_degraded ? degraded : !dev_degraded && !mean_degraded ? intact : Vec<6>{};
  if (dev_degraded != mean_degraded) {
    s = dev_degraded ? d.dev : i.dev;
    const Real mean = mean_degraded ? d.mean : i.mean;
    for (int k = 1; k <= 3; ++k) s(k) += mean;
  }
  s.to(stress);
}

}  // namespace qw::resin_point
