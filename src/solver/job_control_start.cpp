// Job start: the input deck's steps and impactors, the impact records, the
// four card readers, the checks of what they read and the section
// transverse-shear matrices.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/impact.hpp"
#include "core/records/impactor_column.hpp"
#include "core/records/job.hpp"
#include "core/records/material.hpp"
#include "core/records/section.hpp"
#include "core/strings.hpp"
#include "core/text.hpp"
#include "io/card_files.hpp"
#include "io/damage_card.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"
#include "io/free_format.hpp"
#include "io/keyword_search.hpp"
#include "io/material_card.hpp"
#include "io/section_card.hpp"
#include "io/step_card.hpp"
#include "mechanics/laminate_shear_coefficients.hpp"
#include "mechanics/laminate_shear_stiffness.hpp"
#include "solver/job_control.hpp"
#include "solver/job_control_checks.hpp"
#include "solver/job_control_records.hpp"
#include "solver/job_control_state.hpp"

namespace qw {

namespace {

constexpr std::size_t kPathWidth = 256;
constexpr Int kDpropsRows = 12;

// Step words in the order they are tested; the first found gives the kind.
struct StepWord {
  const char* word;
  StepKind kind;
};
constexpr StepWord kStepWords[] = {
    {"QWL_INITIALIZATION", kStepInitialization}, {"QWL_FATIGUE", kStepFatigue},
    {"QWL_STRUCTRESPONSE", kStepStructResponse}, {"QWL_IMPACT", kStepImpact},
    {"QWL_RELAXATION", kStepRelaxation},         {"QWL_DIC", kStepImageCorrelation},
};
constexpr const char* kImpactorWord = "QWL_SENSORELEMENT";

std::string upper(std::string_view s) {
  std::string out(s.size(), ' ');
  const Int n = static_cast<Int>(s.size());
  uppercase(out.data(), s.data(), &n, out.size(), s.size());
  return out;
}

// A deck line cut at its first comma: the keyword part trimmed and the rest,
// both upper-cased, tabs read as blanks (KeywordLine).
struct DeckLine {
  std::string keyword;
  std::string rest;
};

DeckLine split_deck_line(const std::string& line) {
  const KeywordLine key(line);
  return {upper(key.keyword), upper(key.options)};
}


bool is_impactor_line(const DeckLine& d) {
  return (d.keyword == "*STEP" || d.keyword == "*INSTANCE") && d.rest.find(kImpactorWord) != std::string::npos;
}

// nsteps and the step kinds of the "*Step" lines; returns the steps whose
// line holds the fatigue word (not those of kind 1 for want of any word).
std::vector<Int> scan_steps(Int unit) {
  std::vector<Int> named_fatigue;
  const Int lkey = 5;
  jobdata::solverid = 1;
  jobdata::nsteps = getnumberofkeywords(&unit, "*Step", &lkey, nullptr, 5);
  jobdata::stepid.allocate(jobdata::nsteps);
  jobdata::stepid.fill(kStepFatigue);
  Int n = 0;
  std::string line;
  while (read_line(unit, line, 0) == LineRead::ok) {
    if (!is_deck_keyword_line(line)) continue;
    const DeckLine d = split_deck_line(line);
    if (d.keyword != "*STEP") continue;
    ++n;
    for (const StepWord& w : kStepWords) {
      if (d.rest.find(w.word) != std::string::npos) {
        if (n <= jobdata::stepid.extent(0)) jobdata::stepid(n) = w.kind;
        if (w.kind == kStepFatigue) named_fatigue.push_back(n);
        break;
      }
    }
  }
  rewind_unit(unit);
  return named_fatigue;
}

// Positions (x, y, z) of the impactors: the line after each impactor line.
std::vector<Real> scan_impactors(Int unit) {
  std::string line;
  Int nimp = 0;
  while (read_line(unit, line, 0) == LineRead::ok)
    if (is_deck_keyword_line(line) && is_impactor_line(split_deck_line(line))) ++nimp;
  rewind_unit(unit);
  loaddata::nimp = nimp;

  std::vector<Real> xyz(3 * static_cast<std::size_t>(nimp), 0.0);
  std::size_t k = 0;
  while (k < static_cast<std::size_t>(nimp) && read_line(unit, line, 0) == LineRead::ok) {
    if (!is_deck_keyword_line(line) || !is_impactor_line(split_deck_line(line))) continue;
    const std::size_t impactor_line = line_number(unit);
    std::string position;
    const auto fields = read_line(unit, position, 0) == LineRead::ok ? free_format_fields(position)
                                                                       : std::vector<std::string_view>{};
    bool readable = true;
    for (std::size_t c = 0; c < 3; ++c)
      if (c >= fields.size() || !read_real(fields[c], xyz[3 * k + c])) readable = false;
    ++k;
    if (!readable)
      record_card_fault(unit, impactor_line + 1, impactor_line, "three numbers expected for the impactor position.",
                        static_cast<Int>(k));
  }
  rewind_unit(unit);
  return xyz;
}

// cprops, dprops and the saved force windows of nimp impactors. Records the
// host allowed to be too small get only the entries they hold.
void set_impact_records(const std::vector<Real>& xyz) {
  const Int nimp = loaddata::nimp;
  auto& cprops = impactdata::cprops;
  auto& dprops = loaddata::dprops;
  cprops.allocate(impactor::kRows, nimp);
  jobcontrol::denom.allocate(nimp);
  jobcontrol::window.allocate(jobcontrol::kForceWindow, nimp);
  jobcontrol::denom.fill(0);
  dprops.allocate(kDpropsRows, nimp);
  const bool cprops_fit = cprops.extent(0) >= impactor::kTableEnd && cprops.extent(1) >= nimp;
  const bool dprops_fit = dprops.extent(0) >= 4 && dprops.extent(1) >= nimp;
  if (!cprops_fit || !dprops_fit) {
    record_error(kError, "Impactor records are smaller than the impactors found.", " Call deallocall first.",
                 {nimp, 0});
    return;
  }
  for (Int i = 1; i <= nimp; ++i) {
    cprops(impactor::kAcceleration, i) = kGravity;
    cprops(impactor::kNumber, i) = i;
    cprops(impactor::kTableEnd, i) = 1e-10;
    for (Int c = 0; c < 3; ++c) dprops(2 + c, i) = xyz[3 * static_cast<std::size_t>(i - 1) + c];
  }
}

// Whether `a` exists with exactly the given extents.
template <class A, class... E>
bool has_extents(const A& a, E... extents) {
  if (!a.allocated()) return false;
  const Int e[] = {static_cast<Int>(extents)...};
  for (int k = 0; k < static_cast<int>(sizeof...(E)); ++k)
    if (a.extent(k) != e[k]) return false;
  return true;
}

// sefmatrix and sehmatrix of every section from its plies, with the
// temperature-1 elastic constants; left alone unless the section and
// material records agree in their sizes. Built section by section, each
// watched with its messages held back (they name no card): a section whose
// build fails or whose matrices are not finite is recorded naming the card.
void build_section_matrices(const JobCards& cards) {
  namespace sd = sectiondata;
  namespace md = materialdata;
  const Int np = sd::nplies, ns = sd::nsec;
  if (np < 1 || ns < 1) return;
  if (!has_extents(md::matidlist, np, ns) || !has_extents(sd::plyorientation, np, ns) ||
      !has_extents(sd::plythickness, np, ns) || !has_extents(sd::plyzcoord, 2 * np + 1, ns) ||
      !has_extents(sd::sefmatrix, 2 * np + 1, 4, ns) || !has_extents(sd::sehmatrix, 2, 2, ns) ||
      !md::peprops.allocated() || md::peprops.extent(0) < 9 || md::peprops.extent(1) < np ||
      md::peprops.extent(2) < ns)
    return;
  std::vector<Real> elastic(9 * static_cast<std::size_t>(np) * static_cast<std::size_t>(ns));
  View<Real, 3> plyelastic(elastic.data(), 9, np, ns);
  for (Int s = 1; s <= ns; ++s)
    for (Int p = 1; p <= np; ++p)
      for (Int r = 1; r <= 9; ++r) plyelastic(r, p, s) = md::peprops(r, p, s);
  const Int one = 1;
  for (Int s = 1; s <= ns; ++s) {
    bool failed = false;
    {
      const ErrorWatch quiet(false);
      GetSectionFMatrix(&sd::sefmatrix(1, 1, s), &md::matidlist(1, s), &sd::plyorientation(1, s),
                        &sd::plythickness(1, s), &sd::plyzcoord(1, s), &plyelastic(1, 1, s), &np, &one, nullptr);
      GetSectionHMatrix(&sd::sehmatrix(1, 1, s), &md::matidlist(1, s), &sd::plyorientation(1, s),
                        &sd::plythickness(1, s), &plyelastic(1, 1, s), &np, &one, nullptr, nullptr);
      failed = quiet.met();
    }
    const bool finite = section_matrices_finite(s);
    if (failed || !finite) record_section_matrices_fault(cards, s, finite);
  }
}

std::string padded_path(std::string_view path) {
  std::string p(kPathWidth, ' ');
  set_text(p.data(), kPathWidth, path);
  return p;
}

}  // namespace

bool start_job() {
  // A job still open keeps its records: the start changes nothing of it.
  if (jobdata::stepid.allocated()) {
    record_error(kSevere, "Job start refused: a job is still open.", " End it (operation 3) first.");
    return false;
  }
  const JobValues before;
  const ErrorWatch watch;
  // Notes of the cards wait for the end of the start: a refusal after them
  // is what the record shows.
  const NoteHold notes;
  // What the job routines keep between calls belongs to one job: a job that
  // never reached its end hands none of it on.
  clear_routine_state();
  loaddata::nimp = 0;
  damagedata::ndmg = 0;
  sectiondata::nsec = 1;
  sectiondata::nplies = 1;
  debugdata::nupdate = 1;

  JobCards cards;
  // The deck: "<job>.pes", or "<job>.inp" when that does not open.
  const std::string job(rtrim(text(jobdata::jobfilepath, sizeof jobdata::jobfilepath)));
  std::string deck = padded_path(job + ".pes");
  bool refused = false;
  Int unit = open_text_file(std::string(rtrim(deck)), refused);
  if (unit < 0 && !refused) {
    deck = padded_path(job + ".inp");
    unit = open_text_file(std::string(rtrim(deck)), refused);
  }
  {
    const UnitCloser closer(unit);
    if (unit < 0 && !refused) {
      // The record holds 80 characters: the path gives way at its front.
      const std::string what = "Cannot open input deck ", tried = ".pes or .inp";
      record_error(kSevere, what + path_tail(job, kMessageLength - what.size() - tried.size()) + tried);
    } else if (unit >= 0) {
      cards.fatigue_steps = scan_steps(unit);
      set_impact_records(scan_impactors(unit));
      cards.deck_reads_records = deck_reads_records(unit);
    }
  }

  const char* outdir = jobdata::joboutdir;
  const TextLen outdir_len = sizeof jobdata::joboutdir;
  cards.outdir.assign(outdir, outdir_len);
  cards.step = read_step_card(deck.data(), outdir, jobdata::nsteps, deck.size(), outdir_len);
  // A job whose points take their constants from the records cannot run a
  // ply without them: a ply without material, or a material of the plies
  // without "+Elastic", refuses it.
  const Int missing = cards.deck_reads_records ? kError : kNote;
  cards.section = read_section_card(deck.data(), outdir, missing, deck.size(), outdir_len);
  cards.material = read_material_card(deck.data(), outdir, sectiondata::nplies, sectiondata::nsec, missing,
                                      deck.size(), outdir_len);
  cards.damage =
      read_damage_card(deck.data(), outdir, sectiondata::nplies, sectiondata::nsec, deck.size(), outdir_len);
  check_card_files(cards);
  check_indispensable_keywords(cards);
  check_ply_thicknesses(cards.section);
  check_cycle_parameters(cards);
  check_named_fatigue_steps(cards);
  build_section_matrices(cards);
  if (!watch.met_error()) return true;
  // Refused: nothing of this start stays, so that the corrected start in
  // the same process begins from the records as they were.
  end_job();
  before.restore();
  return false;
}

}  // namespace qw
