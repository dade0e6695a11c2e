#include "delamination/delamination_growth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "delamination/crack_release_rates.hpp"
#include "delamination/energy_release_rate.hpp"
#include "delamination/input_checks.hpp"
#include "delamination/paris_laws.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/stress_rotation.hpp"
#include "numerics/arithmetic_products.hpp"

namespace qw {
namespace {

constexpr Int kRows = 13;
constexpr Int kParisProps = 12;  // props(11) nf, props(12) cf
constexpr Int kStrains = 6;

// Every ply of the specimen with the same constants and thickness.
struct Specimen {
  std::vector<Real> elastic, thickness;
  const Real* angles;
  Int nplies;

  Specimen(const Real* layup, Real tply, const Real* props, Int n)
      : elastic(9 * static_cast<std::size_t>(n)), thickness(n, tply), angles(layup), nplies(n) {
    for (Int k = 0; k < n; ++k) std::copy_n(props, 9, elastic.begin() + 9 * k);
  }

  // ABD of plies first..last as a laminate of its own (zero for no plies).
  std::array<Real, 36> abd(Int first, Int last) const {
    const Int n = std::max(last - first + 1, 0);
    std::array<Real, 9> a{}, b{}, d{};
    std::array<Real, 36> out{};
    if (n > 0) {
      const Real* e = elastic.data() + 9 * static_cast<std::ptrdiff_t>(first - 1);
      abd_matrices(a.data(), b.data(), d.data(), e, angles + (first - 1), thickness.data() + (first - 1), &n);
    }
    GetABDMatrix(out.data(), a.data(), b.data(), d.data());
    return out;
  }
};

// A matrix of one ply of the given angle.
std::array<Real, 9> ply_a_matrix(const Real* props, Real angle, Real tply) {
  constexpr Int kOne = 1;
  std::array<Real, 9> a{};
  GetAMatrix(a.data(), props, &angle, &tply, &kOne);
  return a;
}

// abd * dof: the force and moment resultants of a strain state.
std::array<Real, 6> resultants(const std::array<Real, 36>& abd, const Real* dof) {
  constexpr Int kSix = 6;
  std::array<Real, 6> f{};
  MatrixVectorProduct(abd.data(), dof, f.data(), &kSix, &kSix);
  return f;
}

// Angle (radians) of the principal direction of the ply stress (sx, sy, sxy).
// A difference sx - sy or a shear at rounding level of the largest component
// (an equibiaxial state that a rotated ply or strain leaves with a shear of
// 1e-17 of its normal stresses) counts as zero, so that noise does not pick
// the direction; equal normal stresses without shear take the ply axes (0).
Real principal_direction(const std::array<Real, 3>& sigma) {
  constexpr Real kRounding = 64.0 * kEpsilon;
  const Real noise = kRounding * std::max({std::fabs(sigma[0]), std::fabs(sigma[1]), std::fabs(sigma[2])});
  const auto signal = [noise](Real x) { return std::fabs(x) <= noise ? 0.0 : x; };
  return PrincipalPlaneAngle(signal(sigma[0] - sigma[1]), 0.0, signal(sigma[2]));
}

// Whether both growth routines can build their specimen: a positive finite
// ply thickness, finite ply angles, finite properties props(1..12) and finite
// strains indof(1..6). Otherwise records the error (-2) naming the argument.
bool specimen_fits(const Real* layup, const Real* tply, const Real* props, const Real* indof, Int nplies,
                   const char* routine) {
  return laminate_thickness_fits(*tply, "tply") && ply_angles_fit(layup, 1, nplies) &&
         finite_input(routine, "props", props, kParisProps) && finite_input(routine, "indof", indof, kStrains);
}

Real paris_rate(Real g, Real cf, Real nf) {
  Real rate;
  GrowthRateParis(&g, &rate, &cf, &nf);
  return rate;
}

}  // namespace

namespace {

// A cycle number for the record's integers (the last cycle may overshoot
// totalcycles by a step).
Int as_int(Long cycle) { return static_cast<Int>(std::min<Long>(cycle, std::numeric_limits<Int>::max())); }

// DelaCompGrowth; note_at_edge: whether a run stopped before the specimen's
// edge says so in a note.
void compression_growth(const Real* layup, const Real* tply, const Real* indof, const Int* dela_interface,
                        const Real* props, const Real* length, const Real* width, const Real* extensdmg,
                        Real* results, const Real* dmgwidth, const Real* dmglength, const Int* totalcycles,
                        const Int* nplies, const Int* nprops, const Int* ndof, const Int* incyclejump,
                        const Real* dmgincrement_in, bool note_at_edge) {
  const Int n = *nplies, interface = *dela_interface, total = *totalcycles;
  const Int step = opt(incyclejump, 1);
  if (total >= 0) std::fill_n(results, kRows * (static_cast<std::ptrdiff_t>(total) + 1), 0.0);
  if (total < 0 || step < 1 || n < 0 || *nprops < kParisProps || *ndof < kStrains) {
    record_error(kError, "Unsupported input in DelaCompGrowth");
    return;
  }
  static constexpr const char* kRoutine = "DelaCompGrowth";
  if (interface < 1 || interface >= n) {
    // An empty sublaminate has no stiffness to invert.
    record_error(kError, "Interface " + std::to_string(interface) + " outside the laminate in " + kRoutine, {},
                 {interface, 0});
    return;
  }
  if (!specimen_fits(layup, tply, props, indof, n, kRoutine) || !ply_stiffness_fits(props, "props(1:9)", kRoutine) ||
      !finite_input(kRoutine, "length", length) || !finite_input(kRoutine, "width", width) ||
      !finite_input(kRoutine, "extensdmg", extensdmg) || !nonnegative_input(kRoutine, "dmglength", dmglength) ||
      !nonnegative_input(kRoutine, "dmgwidth", dmgwidth) || !positive_input(kRoutine, "dmglength", dmglength) ||
      !positive_input(kRoutine, "dmgwidth", dmgwidth) || !positive_input(kRoutine, "dmgincrement_in", dmgincrement_in) ||
      !delamination_fits(kRoutine, interface, *dmglength, *dmgwidth, *length, *width, *extensdmg))
    return;
  auto R = mat(results, kRows, static_cast<std::ptrdiff_t>(total) + 1);
  const Real cj = step;
  const Real nf = props[10], cf = props[11];
  const Real* dof = indof;

  const Specimen specimen(layup, *tply, props, n);
  const std::array<Real, 36> abd = specimen.abd(1, n);
  const std::array<Real, 36> lower = specimen.abd(1, interface), upper = specimen.abd(interface + 1, n);
  std::array<Real, 72> abdsub;  // (2, 6, 6): sublaminate 1 below, 2 above the interface
  View<Real, 3> Sub(abdsub.data(), 2, 6, 6);
  for (Int j = 1; j <= 6; ++j)
    for (Int i = 1; i <= 6; ++i) {
      Sub(1, i, j) = lower[(j - 1) * 6 + (i - 1)];
      Sub(2, i, j) = upper[(j - 1) * 6 + (i - 1)];
    }
  std::array<Real, 18> forcecases;  // (3, 6): ABD dof of the laminate and both sublaminates
  auto F = mat(forcecases.data(), 3, 6);
  const std::array<const std::array<Real, 36>*, 3> cases = {&abd, &lower, &upper};
  for (Int c = 1; c <= 3; ++c) {
    const std::array<Real, 6> f = resultants(*cases[c - 1], dof);
    for (Int i = 1; i <= 6; ++i) F(c, i) = f[i - 1];
  }
  const Real nx = F(1, 1), shortening = dof[0] * *length;
  // The strip model divides by the strain and the force along the load: a
  // state that loads the specimen must have both (an unloaded one releases
  // nothing).
  const bool loaded = std::any_of(dof, dof + kStrains, [](Real x) { return x != 0.0; });
  if (loaded && (dof[0] == 0.0 || nx == 0.0)) {
    record_error(kError, std::string("No strain or force along the load in ").append(kRoutine), {}, {0, 0},
                 {dof[0], nx});
    return;
  }

  R(2, 1) = nx;
  R(3, 1) = shortening;
  R(4, 1) = *dmglength;
  R(5, 1) = *dmgwidth;
  R(6, 1) = *dmgwidth * *dmglength;  // the area of every column: length times width
  if (total < 1) return;

  const Real unused = 0.0;
  Real lc = 0.0;
  Long cycle = 0;
  Int k = 1;  // the column just written
  bool stopped = false;
  Real column[kRows];
  do {
    lc += cj;
    cycle = static_cast<Long>(lc);
    ++k;
    if (!stopped) {
      Real a = R(4, k - 1) / 2.0, b = R(5, k - 1) / 2.0;
      Real gx, gy, gyl, gyr;
      EnergyReleaseRate(dof, abd.data(), abdsub.data(), &a, &b, width, length, &unused, forcecases.data(), &gx, &gy,
                        &gyl, &gyr, extensdmg, dmgincrement_in, dmgincrement_in, nullptr, nullptr);
      if (!(std::isfinite(gx) && std::isfinite(gy) && std::isfinite(gyl) && std::isfinite(gyr))) {
        // A growth step given larger than the half-size it grows, near the
        // specimen's edge, leaves no quotient inside the specimen.
        record_error(kError,
                     "Release rate not a finite number at cycle " + std::to_string(cycle) + " in " + kRoutine, {},
                     {interface, as_int(cycle)});
        return;
      }
      const Real dadn = paris_rate(gx, cf, nf), dbdn = paris_rate(gy, cf, nf);
      // The delamination never shrinks (a negative coefficient cf gives
      // negative rates, no smaller size).
      const Real b_grown = std::max(b + cj * dbdn, b), a_grown = std::max(a + cj * dadn, a);
      const Real grown[kRows] = {static_cast<Real>(cycle), nx, shortening, 2.0 * a_grown, 2.0 * b_grown,
                                 4.0 * a_grown * b_grown, dadn, dbdn, gx, gy, gyl, gyr, 0.0};
      std::copy_n(grown, kRows, column);
      if (!delamination_inside(2.0 * a_grown, 2.0 * b_grown, *length, *width, *extensdmg)) {
        // The step would reach the specimen's edge, where the strip model
        // ends: the run stops before it, at the last size that fits, with
        // the rates of that size.
        stopped = true;
        column[3] = R(4, k - 1);
        column[4] = R(5, k - 1);
        column[5] = R(6, k - 1);
        if (note_at_edge)
          record_error(kNote,
                       "Interface " + std::to_string(interface) + " delamination reaches the edge at cycle " +
                           std::to_string(cycle) + " in " + kRoutine,
                       {}, {interface, as_int(cycle)});
      }
    }
    column[0] = static_cast<Real>(cycle);
    for (Int i = 1; i <= kRows; ++i) R(i, k) = column[i - 1];
  } while (cycle < total);
}

}  // namespace

void DelaCompGrowth(const Real* layup, const Real* tply, const Real* indof, const Int* dela_interface,
                    const Real* props, const Real* length, const Real* width, const Real* extensdmg,
                    Real* results, const Real* dmgwidth, const Real* dmglength, const Int* totalcycles,
                    const Int* nplies, const Int* nprops, const Int* ndof, const Int* incyclejump,
                    const Real* instressratio, const Real* dmgincrement_in) {
  compression_growth(layup, tply, indof, dela_interface, props, length, width, extensdmg, results, dmgwidth,
                     dmglength, totalcycles, nplies, nprops, ndof, incyclejump, dmgincrement_in, true);
}

void DelaCompGrowthRates(const Real* layup, const Real* tply, const Real* indof, const Int* dela_interface,
                         const Real* props, const Real* length, const Real* width, const Real* extensdmg,
                         Real* results, const Real* dmgwidth, const Real* dmglength, const Int* totalcycles,
                         const Int* nplies, const Int* nprops, const Int* ndof, const Int* incyclejump,
                         const Real* dmgincrement_in) {
  compression_growth(layup, tply, indof, dela_interface, props, length, width, extensdmg, results, dmgwidth,
                     dmglength, totalcycles, nplies, nprops, ndof, incyclejump, dmgincrement_in, false);
}

void delaTension(const Real* layup, const Real* tply, const Real* indof, const Int* ncrack, const Real* props,
                 const Real* length, const Real* width, const Real* extensdmg, Real* results,
                 const Real* indmgwidth, const Real* indmglength, const Real* l_crack, const Int* totalcycles,
                 const Int* nplies, const Int* nprops, const Int* ndof, const Int* incyclejump,
                 const Real* instressratio, const Real* paris_ng) {
  const Int n = *nplies, k = *ncrack, total = *totalcycles;
  std::fill_n(results, kRows * kTensionColumns, 0.0);
  const Int step = incyclejump ? *incyclejump : std::max(total / 10, 1);
  const Long columns = step >= 1 ? std::max<Long>(total, -1) / step + 1 : 0;
  if (step < 1 || columns > kTensionColumns || k < 1 || k > n || *nprops < kParisProps || *ndof < kStrains) {
    record_error(kError, "Unsupported input in delaTension");
    return;
  }
  static constexpr const char* kRoutine = "delaTension";
  if (!specimen_fits(layup, tply, props, indof, n, kRoutine) || !ply_stiffness_fits(props, "props(1:9)", kRoutine) ||
      !nonnegative_input(kRoutine, "indmgwidth", indmgwidth) ||
      !nonnegative_input(kRoutine, "indmglength", indmglength) || !nonnegative_input(kRoutine, "l_crack", l_crack) ||
      !finite_input(kRoutine, "paris_ng", paris_ng, 2))
    return;
  auto R = mat(results, kRows, kTensionColumns);
  const Real cj = step;
  const Real c1 = paris_ng ? paris_ng[0] : 1.0, c2 = paris_ng ? paris_ng[1] : 0.0;
  const Real nf = props[10], cf = props[11], t = *tply;
  const Real* dof = indof;
  const Int outer = (k == 1 || k == n) ? 1 : 0;

  const Specimen specimen(layup, t, props, n);
  const Real nx = resultants(specimen.abd(1, n), dof)[0];

  // Principal direction of the cracked ply's in-plane stress.
  const std::array<Real, 9> aply = ply_a_matrix(props, layup[k - 1], t);
  std::array<Real, 3> sigma;
  constexpr Int kThree = 3;
  MatrixVectorProduct(aply.data(), dof, sigma.data(), &kThree, &kThree);
  for (Real& s : sigma) s /= t;
  const Real theta = principal_direction(sigma) * kRad2Deg;
  const Real phi = layup[k - 1] - theta;

  // Stiffness and strain in the principal axes.
  const std::array<Real, 9> aprincipal = ply_a_matrix(props, phi, t);
  const Real theta_r = theta * kDeg2Rad, axis[3] = {0.0, 0.0, 1.0};
  const Real zero = 0.0, half_shear = 0.5 * dof[2];
  std::array<Real, 6> turned;
  GetRotatedStresses(turned.data(), &theta_r, axis, &dof[0], &dof[1], &zero, &half_shear, &zero, &zero, nullptr);
  const std::array<Real, 6> dof_r = {turned[0], turned[1], 2.0 * turned[3], 0.0, 0.0, 0.0};

  // Energy release rates along and across the principal direction.
  const Real l1 = std::cos(phi * kDeg2Rad) * *l_crack, l2 = std::sin(phi * kDeg2Rad) * *l_crack;
  constexpr Int kAlong = 1, kAcross = 2;
  Real g1, g2;
  sERR_delaTension(dof_r.data(), aprincipal.data(), indmglength, indmgwidth, &l1, &phi, &g1, &kAlong, &outer);
  sERR_delaTension(dof_r.data(), aprincipal.data(), indmglength, indmgwidth, &l2, &phi, &g2, &kAcross, &outer);

  const Real r1 = paris_rate(g1, cf, nf), r2 = paris_rate(g2, cf, nf);
  const Real ga1 = 2.0 * l1 * r1, ga2 = l2 * r2;
  const Real onset = std::pow(c1 / g1, c2);

  Real len = *indmglength, wid = *indmgwidth;
  Real area = kPi / 4.0 * wid * len;
  const Real first[kRows] = {0.0, nx, dof[0], len, wid, area, g1, ga1, g2, onset, 0.0, 0.0, 0.0};
  for (Int i = 1; i <= kRows; ++i) R(i, 1) = first[i - 1];
  // The rates do not depend on the delamination size: they hold for every cycle.
  for (Long c = 2; c <= columns; ++c) {
    wid += r2 * cj;
    len += r1 * cj;
    area += cj * (ga1 + 2.0 * ga2);
    const Real column[kRows] = {static_cast<Real>((c - 1) * step), nx, dof[0], len, wid, area, g1, ga1, g2,
                                0.0, 0.0, 0.0, 0.0};
    for (Int i = 1; i <= kRows; ++i) R(i, c) = column[i - 1];
  }
}

}  // namespace qw
