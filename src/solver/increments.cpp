#include "solver/increments.hpp"

#include <algorithm>
#include <string>

#include "core/records/cycle_parameters.hpp"
#include "core/records/impact.hpp"
#include "core/records/impactor_column.hpp"
#include "core/records/job.hpp"
#include "core/records/section.hpp"
#include "core/text.hpp"
#include "io/file_units.hpp"
#include "io/free_format.hpp"
#include "io/keyword_search.hpp"
#include "solver/impact_element_checks.hpp"
#include "solver/job_control_state.hpp"

namespace qw {

namespace {

// Largest number of section points of an element (0 when none are known).
Int max_section_points() {
  const auto& nsp = sectiondata::nsectionpoints;
  Int m = 0;
  for (Int e = 1; e <= nsp.extent(0) && nsp.allocated(); ++e) m = std::max(m, nsp(e));
  return m;
}

template <class Pred>
bool some_element(Pred pred) {
  const auto& kind = elementdata::elemkind;
  if (!kind.allocated()) return false;
  for (Int e = 1; e <= kind.extent(0); ++e)
    if (pred(kind(e))) return true;
  return false;
}

// Contact state of the impactors at the start of an impact increment.
void reset_impact_contact() {
  namespace row = impactor;
  auto& cprops = impactdata::cprops;
  const Int nimp = std::min(loaddata::nimp, cprops.extent(1));
  if (cprops.extent(0) < row::kTargetReference) return;
  bool negative_force = false;
  for (Int i = 1; i <= nimp; ++i) negative_force = negative_force || cprops(row::kForce, i) < 0.0;
  for (Int i = 1; i <= nimp; ++i) {
    if (negative_force) {
      cprops(row::kRadius, i) = cprops(row::kDepth, i) = cprops(row::kTargetReference, i) = 0.0;
    } else if (cprops(row::kMass, i) > 0.0) {
      cprops(row::kForce, i) = cprops(row::kRadius, i) = cprops(row::kDepth, i) =
          cprops(row::kTargetReference, i) = 0.0;
    }
  }
}

bool is_transverse_shell(Int kind) {
  return kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 8;
}

// elemlength, sestress, tnormalstress and tshearstress, once per job. False
// when the increment start ends with them.
bool create_stores(Int kstep) {
  namespace ed = elementdata;
  namespace sd = sectiondata;
  if (!ed::elemkind.allocated()) return true;
  const Int nelem = ed::nelem;
  if (some_element([](Int k) { return k > 9; }) && !ed::elemlength.allocated()) {
    ed::elemlength.allocate(3, nelem);
    ed::elemlength.fill(-1.0);
  }
  if (!sd::nsectionpoints.allocated() || sd::sestress.allocated() || kstep <= 1) return true;
  const StepKind kind = step_kind(kstep);
  if (kind != kStepFatigue && kind != kStepImpact) return false;   // no stresses kept in other steps
  const Int m = max_section_points();
  const Int g = some_element([](Int k) { return k == 10 || k == 11; }) ? 27 : 4;
  sd::sestress.allocate(6, m * sd::nplies, g, nelem);
  if (!some_element(is_transverse_shell)) return false;
  const Int p = sd::plyzcoord.allocated() ? sd::plyzcoord.extent(0) : 2 * sd::nplies + 1;
  sd::tnormalstress.allocate(p, nelem);         // zero-filled when created
  sd::tshearstress.allocate(m * sd::nplies, 2, 4, nelem);
  return true;
}

// The cycle number of a fatigue step from the last "CYCLE" line of the
// solver's message file.
void read_cycle_number(Int kstep) {
  namespace sh = shokriehdata;
  if (!sh::cycles.allocated() || !sh::cycleprops.allocated() || step_kind(kstep) != kStepFatigue) return;
  if (sh::cycles.extent(0) < 1 || sh::cycles.extent(1) < kstep ||
      sh::cycleprops.extent(0) < cycle_row::kJumpAlgorithm || sh::cycleprops.extent(1) < kstep)
    return;
  const std::string msgfile = std::string(rtrim(text(jobdata::jobfilepath, sizeof jobdata::jobfilepath))) + ".msg";
  Int unit = open_on_free_unit(msgfile);
  const UnitCloser closer(unit);
  // Only jump algorithm 5 takes its cycle number from the message file.
  if (sh::cycleprops(cycle_row::kJumpAlgorithm, kstep) != 5.0) return;
  Real& cycle = sh::cycles(1, kstep);
  if (unit < 0) {
    cycle = std::max(cycle, 1.0);   // as a file without any cycle line
    return;
  }
  const Logical no_rewind = 0;
  const Int nlines = GetFileLength(&unit, &no_rewind);
  const Int backward = -1, lkey = 5, returnkey = 1;
  if (!get2nextkey(&unit, &backward, "CYCLE", &lkey, &nlines, &returnkey, 5)) {
    cycle = std::max(cycle, 1.0);
    return;
  }
  std::string line;
  if (read_line(unit, line, 0) != LineRead::ok) return;
  const auto words = free_format_fields(line);
  Real value = 0.0;
  if (words.size() >= 2 && read_real(words[1], value)) cycle = value;
}

// Nodal motions beyond the fourth node of four-node shells.
void clear_extra_shell_motions() {
  const auto& motion = nodaldata::nodesmotion;
  const auto& kind = elementdata::elemkind;
  if (!motion.allocated() || !kind.allocated()) return;
  const Int nelem = std::min(motion.extent(2), kind.extent(0));
  for (Int e = 1; e <= nelem; ++e) {
    if (kind(e) < 1 || kind(e) > 3) continue;
    for (Int n = 5; n <= motion.extent(1); ++n)
      for (Int d = 1; d <= motion.extent(0); ++d) motion(d, n, e) = 0.0;
  }
}

}  // namespace

void clear_transverse_stores() {
  namespace sd = sectiondata;
  const Int nelem = elementdata::nelem;
  if (sd::tnormalstress.allocated()) {
    const auto& t = sd::tnormalstress;
    const Int rows = std::min(2 * sd::nplies + 1, t.extent(0));
    for (Int e = 1; e <= std::min(nelem, t.extent(1)); ++e)
      for (Int r = 1; r <= rows; ++r) t(r, e) = 0.0;
  }
  if (sd::tshearstress.allocated()) {
    // The store as (m nplies, 2, 4, nelem), never beyond what it holds.
    const long long wanted = static_cast<long long>(std::max(0, max_section_points() * sd::nplies)) * 8 *
                             std::max(0, nelem);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(wanted), sd::tshearstress.size());
    std::fill_n(sd::tshearstress.data(), count, 0.0);
  }
}

void start_increment(Int kstep) {
  if (impactdata::cprops.allocated() && step_kind(kstep) == kStepImpact) reset_impact_contact();
  if (create_stores(kstep)) read_cycle_number(kstep);
}

void end_increment(Real dtime, Int kstep, Int kinc, bool explicit_side) {
  namespace row = impactor;
  auto& cprops = impactdata::cprops;
  if (cprops.allocated()) {
    const Int nimp = std::min(loaddata::nimp, cprops.extent(1));
    const StepKind kind = step_kind(kstep);
    // The impactors move over dtime: a dtime that runs backwards, or is no
    // number, is refused and the increment end changes nothing.
    if (kind == kStepImpact && nimp > 0 &&
        !impact_element::time_increment_valid(dtime, false, "dtime", "UEXTERNALDB_IOControl"))
      return;
    if (kind == kStepStructResponse && cprops.extent(0) >= row::kTableEnd) {
      for (Int i = 1; i <= nimp; ++i) cprops(row::kNumber, i) = cprops(row::kTableEnd, i) = 0.0;
    } else if (kind == kStepImpact) {
      for (Int i = 1; i <= nimp; ++i) advance_impactor(i, dtime);
    }
  }
  // The explicit host clears the stores every nupdate increments.
  const Int nupdate = debugdata::nupdate;
  if (nupdate != 0 && explicit_side && (static_cast<long long>(kinc) + 1) % nupdate != 0) return;
  clear_transverse_stores();
  clear_extra_shell_motions();
}

}  // namespace qw
