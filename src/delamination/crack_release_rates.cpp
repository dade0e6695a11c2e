/*
 * Computes two tension energy release rates. The first is a fracture-mechanics rate from a ply's
 * fibre stress and crack size. The second is a strip-energy rate for a delamination, from the
 * elastic energy lost when one stress component of a ply is released. Both clear their output
 * first, so every rejected input returns 0.
 */
#include "delamination/crack_release_rates.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "delamination/input_checks.hpp"
#include "delamination/strip_energy.hpp"

namespace qw {

void fiber_tension_lefm(const Real* sigma11_ply, const Real* b_crack, const Real* gic, const Int* nprops,
                        const Real* props, Real* serr_f_t) {
  *serr_f_t = 0.0;
  if (*nprops < 1) {
    record_error(kError, "Unsupported properties in fiber_tension_lefm");
    return;
  }
  // An infinite modulus would release nothing in silence.
  if (!finite_inputs("fiber_tension_lefm", {{"sigma11_ply", sigma11_ply}, {"b_crack", b_crack}, {"props(1)", props}}))
    return;
  // Example: sigma11_ply 100 and b_crack 1/pi give k1 = 100, and props(1) = 1e5 then gives 0.1.
  const Real k1 = *sigma11_ply * std::sqrt(kPi * *b_crack);
  *serr_f_t = k1 * k1 / props[0];
}

void sERR_delaTension(const Real* dof_r, const Real* a_r, const Real* a_dmg, const Real* b_dmg,
                      const Real* l_crack_proj, const Real* delta_angle, Real* serr_d_t, const Int* dir,
                      const Int* outer) {
  constexpr Int kMembrane = 3, kNone = 0;
  *serr_d_t = 0.0;
  if (*dir < 0 || *dir > kMembrane) {
    record_error(kError, "Unsupported direction in sERR_delaTension");
    return;
  }
  // A null outer counts as an inner crack, with two fronts.
  const Real fronts = (outer && *outer == 1) ? 1.0 : 2.0;
  const Real unit = 1.0;
  Real full, released;
  LinearElasticEnergy(dof_r, a_r, &unit, &full, &kMembrane);
  reducedElasticEnergy(dof_r, a_r, &unit, &released, dir, &kNone, &kMembrane);
  // grown cancels, leaving (full - released) / fronts; for example, 0.3 over two fronts gives
  // 0.15.
  const Real grown = 2.0 * (*l_crack_proj + 0.01) * 0.01;  // new crack area
  *serr_d_t = ((full - released) * grown) / (grown * fronts);
}

}  // namespace qw
