#include "delamination/nogrowth_allowables.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/trace_output.hpp"
#include "delamination/delamination_growth.hpp"
#include "delamination/input_checks.hpp"
#include "delamination/paris_laws.hpp"
#include "mechanics/laminate_geometry.hpp"

namespace qw {
namespace {

constexpr Int kNeededProps = 12;  // props(10) Gc, props(11) c1, props(12) c2

// The static critical energy release rate, or its fatigue limit for a life of
// inloadcycles cycles.
Real critical_rate(const Real* props, const Real* inloadcycles) {
  Real gc = props[9];
  if (!inloadcycles || *inloadcycles == 1.0 || *inloadcycles == 0.0) return gc;
  Real cycles = *inloadcycles;
  if (cycles < 1.0) {
    trace_text("Invalid number of cycles was given");
    trace_text("Static limit is calculated");
  } else if (cycles > 1.0) {
    GrowthInitiationParis(&gc, &cycles, &props[10], &props[11]);
  }
  return gc;
}

// The state before the first step is unloaded.
struct Step {
  Real strain = 0.0, g = 0.0, force = 0.0;
};

// Strain and force at which g reaches gc, interpolated back into the last step
// (strain step delta); the last step itself when g never passed gc.
struct Allowable {
  Real strain, force;
};

Allowable interpolate(const Step& before, const Step& last, Real delta, Real gc) {
  const Real back = (gc - last.g) / (last.g - before.g);
  return {last.strain + delta * back, last.force + (last.force - before.force) * back};
}

// Raises the strain in steps of delta until step(strain) gives g > gc.
template <class Analysis>
Allowable search(Real delta, Real gc, Analysis&& analyse, const char* routine) {
  Step before, last;
  Real strain = 0.0;
  for (Int j = 1; j <= kAllowableSteps; ++j) {
    strain += delta;
    before = last;
    last = analyse(strain, j);
    if (last.g > gc) return interpolate(before, last, delta, gc);
  }
  record_error(kNote, std::string("No growth within the strain steps of ").append(routine));
  return {last.strain, last.force};
}

// The specimen both routines analyse.
struct Specimen {
  const Real *layup, *tply, *extensdmg, *length, *width, *props;
  Int nplies, nprops;
};

// Whether the routine can analyse its specimen: enough properties, all of
// them and the dimensions finite, a critical energy release rate of 0 or
// more, a ply thickness tply that is positive and finite, finite ply angles.
// The growth analyses would refuse a bad thickness in the name of a stiffness
// routine the caller never called, and took a NaN for a rate never reached.
bool specimen_fits(const Specimen& s, const char* routine) {
  if (s.nprops < kNeededProps) {
    record_error(kError, std::string("Unsupported properties in ").append(routine));
    return false;
  }
  if (!finite_input(routine, "props", s.props, s.nprops)) return false;
  if (s.props[9] < 0.0) {
    record_error(kError, std::string("Critical rate props(10) negative in ").append(routine));
    return false;
  }
  return ply_stiffness_fits(s.props, "props(1:9)", routine) && laminate_thickness_fits(*s.tply, "tply") &&
         ply_angles_fit(s.layup, 1, s.nplies) &&
         finite_input(routine, "extensdmg", s.extensdmg) && finite_input(routine, "length", s.length) &&
         finite_input(routine, "width", s.width);
}

// Whether the strain step inincrement (absent: the default) is a finite number
// other than 0: a zero step never loads the specimen.
bool increment_fits(const Real* inincrement, const char* routine) {
  if (!finite_input(routine, "inincrement", inincrement)) return false;
  if (!inincrement || *inincrement != 0.0) return true;
  record_error(kError, std::string("inincrement zero in ").append(routine));
  return false;
}

// Whether every delamination that is analysed (length and width above 0; the
// sizes are finite and 0 or more by now) lies at an interface of the nplies
// plies and inside the specimen. Otherwise records the error naming the
// interface.
bool delaminations_fit(const Real* dmgsizes, Int ninter, Int nplies, Real length, Real width, Real offset) {
  static constexpr const char* kRoutine = "Find_Allowable_nogrowth_comp";
  const auto Sizes = mat(dmgsizes, ninter, 2);
  for (Int i = 1; i <= ninter; ++i) {
    if (Sizes(i, 1) == 0.0 || Sizes(i, 2) == 0.0) continue;  // not counted
    if (i >= nplies) {
      record_error(kError, "Interface " + std::to_string(i) + " outside the laminate in " + kRoutine, {}, {i, 0});
      return false;
    }
    if (!delamination_fits(kRoutine, i, Sizes(i, 1), Sizes(i, 2), length, width, offset)) return false;
  }
  return true;
}

// Fortran maxval/minval: not-a-number values passed over unless all are.
Real governing(const std::vector<Real>& values, bool largest, Real none) {
  if (values.empty()) return none;
  bool found = false;
  Real best = values.front();
  for (Real v : values) {
    if (std::isnan(v)) continue;
    if (!found || (largest ? v > best : v < best)) best = v;
    found = true;
  }
  return best;
}

}  // namespace

void Find_Allowable_nogrowth_comp(const Real* layup, const Real* tply, const Real* extensdmg, const Real* length,
                                  const Real* width, const Real* props, Real* strainallowable,
                                  Real* forceallowables_perinterface, Real* eps_th_results, const Real* dmgsizes,
                                  Real* allowables_perinterface, const Int* nplies, const Int* nprops,
                                  const Int* ninter, const Real* inincrement, const Real* dmgincrement_in,
                                  const Real* inloadcycles) {
  const Int ni = std::max(*ninter, 0);
  auto History = View<Real, 3>(eps_th_results, ni, 6, kAllowableSteps);
  std::fill_n(eps_th_results, History.size(), 0.0);
  const auto refuse = [&] {
    *strainallowable = 0.0;
    std::fill_n(forceallowables_perinterface, ni, 0.0);
    std::fill_n(allowables_perinterface, ni, 0.0);
  };
  static constexpr const char* kRoutine = "Find_Allowable_nogrowth_comp";
  if (!specimen_fits({layup, tply, extensdmg, length, width, props, std::max(*nplies, 0), *nprops}, kRoutine) ||
      !positive_input(kRoutine, "length", length) || !positive_input(kRoutine, "width", width) ||
      !nonnegative_input(kRoutine, "dmgsizes", dmgsizes, ni, 2) || !increment_fits(inincrement, kRoutine) ||
      !positive_input(kRoutine, "dmgincrement_in", dmgincrement_in) ||
      !finite_input(kRoutine, "inloadcycles", inloadcycles) ||
      !delaminations_fit(dmgsizes, ni, std::max(*nplies, 0), *length, *width, *extensdmg))
    return refuse();
  const auto Sizes = mat(dmgsizes, ni, 2);
  const Real gc = critical_rate(props, inloadcycles);
  TraceRecord().text("ERR for a life of ").text("Ncycles").text(" cycles is ").real(gc).write();

  const Real delta = -std::fabs(opt(inincrement, -0.001));
  const Int one = 1, six = 6;
  std::array<Real, 26> table;  // (13, 2): the start and one cycle
  const auto T = mat(table.data(), 13, 2);
  std::vector<Real> counted;
  for (Int i = 1; i <= ni; ++i) {
    if (Sizes(i, 1) == 0.0 || Sizes(i, 2) == 0.0) continue;
    auto analyse = [&](Real strain, Int j) {
      const std::array<Real, 6> dof = {strain, 0.0, 0.0, 0.0, 0.0, 0.0};
      DelaCompGrowthRates(layup, tply, dof.data(), &i, props, length, width, extensdmg, table.data(), &Sizes(i, 2),
                          &Sizes(i, 1), &one, nplies, nprops, &six, &one, dmgincrement_in);
      const Real gx = T(9, 2), gy = T(10, 2), nx = T(2, 2);
      const Real row[6] = {strain, gx, gy, nx, T(11, 2), T(12, 2)};
      for (Int c = 1; c <= 6; ++c) History(i, c, j) = row[c - 1];
      return Step{strain, std::fmax(gx, gy), nx};
    };
    const Allowable found = search(delta, gc, analyse, kRoutine);
    allowables_perinterface[i - 1] = found.strain;
    forceallowables_perinterface[i - 1] = found.force;
    counted.push_back(found.strain);
  }
  // The least compressive strain: the first delamination to grow.
  *strainallowable = governing(counted, true, -kHuge);
}

void Find_Allowable_nogrowth_tension(const Real* layup, const Real* tply, const Real* extensdmg,
                                     const Real* length, const Real* width, const Real* props,
                                     const Real* fibercrack, const Real* dmgsizes, const Int* nplies,
                                     const Int* nprops, const Int* ninter, Real* allowables_perply,
                                     Real* strainallowable, Real* forceallowables_perply, const Real* inincrement,
                                     const Real* inloadcycles) {
  const Int n = std::max(*nplies, 0), ni = std::max(*ninter, 0);
  static constexpr const char* kRoutine = "Find_Allowable_nogrowth_tension";
  if (!specimen_fits({layup, tply, extensdmg, length, width, props, n, *nprops}, kRoutine) ||
      !nonnegative_input(kRoutine, "fibercrack", fibercrack, n) ||
      !nonnegative_input(kRoutine, "dmgsizes", dmgsizes, ni, 2) || !increment_fits(inincrement, kRoutine) ||
      !finite_input(kRoutine, "inloadcycles", inloadcycles)) {
    *strainallowable = 0.0;
    std::fill_n(forceallowables_perply, n, 0.0);
    std::fill_n(allowables_perply, n, 0.0);
    return;
  }
  const Real gc = critical_rate(props, inloadcycles);
  const Real delta = std::fabs(opt(inincrement, 0.001));

  // Sizes for the tables only: they do not change the energy release rates.
  const auto Sizes = mat(dmgsizes, ni, 2);
  Real dmglength = -kHuge, dmgwidth = -kHuge;
  for (Int i = 1; i <= ni; ++i) {
    dmglength = std::max(dmglength, Sizes(i, 1));
    dmgwidth = std::max(dmgwidth, Sizes(i, 2));
  }

  const Int one = 1, six = 6;
  std::vector<Real> table(13 * static_cast<std::size_t>(kTensionColumns));
  const auto T = mat(table.data(), 13, kTensionColumns);
  std::vector<Real> counted;
  for (Int k = 1; k <= n; ++k) {
    if (fibercrack[k - 1] == 0.0) continue;
    auto analyse = [&](Real strain, Int) {
      const std::array<Real, 6> dof = {strain, 0.0, 0.0, 0.0, 0.0, 0.0};
      delaTension(layup, tply, dof.data(), &k, props, length, width, extensdmg, table.data(), &dmgwidth,
                  &dmglength, &fibercrack[k - 1], &one, nplies, nprops, &six, nullptr, nullptr, nullptr);
      return Step{strain, std::fmax(T(7, 1), T(9, 1)), T(2, 1)};
    };
    const Allowable found = search(delta, gc, analyse, kRoutine);
    allowables_perply[k - 1] = found.strain;
    forceallowables_perply[k - 1] = found.force;
    counted.push_back(found.strain);
  }
  // The lowest tensile strain at which a crack grows.
  *strainallowable = governing(counted, false, kHuge);
}

}  // namespace qw
