// Calibration curves and curing data sets of the material card.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/material.hpp"
#include "core/strings.hpp"
#include "io/card_notes.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"
#include "io/material_block.hpp"

namespace qw {
namespace {

// Counts the occurrences of `what` in `s` through tally, passing the flag by address.
Int occurrences(const std::string& s, std::string_view what, Int csflag) {
  return tally(s.data(), what.data(), &csflag, s.size(), what.size());
}

// Where one curve kind is stored: its global array, the values each point takes in that array, and
// the global that holds the point count.
struct CurveTarget {
  Allocatable<Real, 3>* array;
  Int per_point;
  Int* points;
};

// Kinds without a case of their own, kAlpha3 among them, go to the alpha3 arrays; store_curves
// never asks for kEquivalentStress.
CurveTarget curve_target(Int kind) {
  using namespace materialdata;
  switch (kind) {
    case kPlasticity: return {&flowprops, 3, &nflowdata};
    case kSecant: return {&secantprops, 2, &nsecantdata};
    case kNormal: return {&normalprops, 2, &nnormaldata};
    case kShear: return {&shearprops, 2, &nsheardata};
    case kAlpha1: return {&alpha1props, 2, &nalpha1data};
    case kAlpha2: return {&alpha2props, 2, &nalpha2data};
    default: return {&alpha3props, 2, &nalpha3data};
  }
}

// The block's table of a temperature-dependent kind into its global array:
// entry (t, p, c) = table(t, per_point (p - 1) + c), within both.
void store_curve(const CurveTable& table, const CurveTarget& target) {
  const auto& a = *target.array;
  if (!a.allocated()) return;
  // Each index is clipped to both the block's table and the global array, so a table larger than
  // the array is cut off. The point count is read from the global at store time.
  const Int rows = std::min(table.rows, a.extent(0));
  const Int points = std::min(*target.points, a.extent(1));
  const Int columns = std::min(target.per_point, a.extent(2));
  for (Int t = 1; t <= rows; ++t) {
    for (Int p = 1; p <= points; ++p) {
      for (Int c = 1; c <= columns; ++c) {
        // The table is column-major with table.rows rows. For example, with per_point 2, p = 3 and
        // c = 1 give column 5, which is read from entry 4 rows + (t - 1).
        const Long column = static_cast<Long>(target.per_point) * (p - 1) + c;
        // A column past the table's width leaves that array entry as it was.
        if (column > table.columns) continue;
        a(t, p, c) = table.entries[static_cast<std::size_t>((column - 1) * table.rows + (t - 1))];
      }
    }
  }
}

// Pairs are taken from the single table row in order, so entries a, b, c, d give a(1, 1) = a, a(1,
// 2) = b, a(2, 1) = c and a(2, 2) = d.
void store_equivalent_stress(const CurveTable& table) {
  const auto& a = materialdata::equivalentstress;
  if (!a.allocated() || a.extent(1) < 2) return;
  const Int pairs = std::min(table.columns / 2, a.extent(0));
  for (Int m = 1; m <= pairs; ++m) {
    a(m, 1) = table.entries[static_cast<std::size_t>(2 * m - 2)];
    a(m, 2) = table.entries[static_cast<std::size_t>(2 * m - 1)];
  }
}


}  // namespace

// The first entry of kOrder found in the options decides the kind, whatever order the options are
// written in. "TYPE=Ratio" returns -1 with `ratio` set. No match also returns -1, with `ratio`
// false and `option` left unchanged.
Int calibration_kind(const std::string& options, bool& ratio, std::string_view* option) {
  static constexpr struct {
    std::string_view option;
    Int kind;
  } kOrder[] = {{"TYPE=Secant", kSecant},   {"TYPE=Normal", kNormal},       {"TYPE=Shear", kShear},
                {"TYPE=Ratio", -1},          {"TYPE=Plasticity", kPlasticity}, {"TYPE=EquivalentStress", kEquivalentStress},
                {"TYPE=Alpha1", kAlpha1},   {"TYPE=Alpha2", kAlpha2},       {"TYPE=Alpha3", kAlpha3}};
  ratio = false;
  for (const auto& entry : kOrder) {
    if (occurrences(options, entry.option, 0) > 0) {
      ratio = entry.kind == -1;
      if (option != nullptr) *option = entry.option;
      return entry.kind;
    }
  }
  return -1;
}

bool read_curve_line(Int unit, MaterialBlock& block, Int kind, const std::string& options,
                     const CardSizes& sizes) {
  CurveTable& table = block.curves[static_cast<std::size_t>(kind)];
  const std::size_t keyword_line = line_number(unit);
  if (kind == kEquivalentStress) {
    // One row of 2 neq values, from entry 1 on.
    const Int neq = std::max<Int>(1, sizes.curves[kind] / 2);
    std::vector<Real> values;
    read_data_block(unit, values);
    note_value_count(unit, keyword_line, static_cast<Int>(values.size()));
    table = {true, 1, 2 * neq, std::vector<Real>(static_cast<std::size_t>(2 * neq), 0.0)};
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), table.entries.size()), table.entries.begin());
    return true;
  }
  if (occurrences(options, "T=", 1) != 1) return false;  // not a curve line: passed over
  // At least one row, even when the list gives no temperatures.
  const Int t = std::max<Int>(1, materialdata::ntempdata);
  // The counter belongs to the block and is shared by every kind, so successive T= lines fill the
  // rows in turn. With three temperatures, counters 1, 2, 3 and 4 give slots 1, 2, 3 and 1.
  const Int slot = (block.curve_counter - 1) % t + 1;
  ++block.curve_counter;
  if (!table.given) {
    // Entries no line fills stay zero.
    const Int columns = sizes.curves[static_cast<std::size_t>(kind)];
    table = {true, t, columns, std::vector<Real>(static_cast<std::size_t>(t) * columns, 0.0)};
  }
  std::vector<Real> values;
  read_data_block(unit, values);
  note_value_count(unit, keyword_line, static_cast<Int>(values.size()));
  // Values beyond the table's width are dropped.
  const Int n = std::min(static_cast<Int>(values.size()), table.columns);
  for (Int j = 1; j <= n; ++j) {
    table.entries[static_cast<std::size_t>(static_cast<Long>(j - 1) * table.rows + (slot - 1))] =
        values[static_cast<std::size_t>(j - 1)];
  }
  return true;
}

void store_curing_sets(const MaterialBlock& block, const MaterialPositions& where, Int nplies, Int nsec) {
  const auto& sets = block.curing;
  // Nothing is stored unless every curing set was given.
  if (!std::all_of(sets.begin(), sets.end(), [](const BlockValues<Real>& v) { return v.given; })) return;
  PlyPositions positions = where.of(block.number);
  // In a model of one ply and one section, where no block's material is placed at any position,
  // the material goes to position (1, 1).
  if (nplies == 1 && nsec == 1 && positions.empty() && where.none()) positions.push_back({1, 1});
  const auto& cu = materialdata::cuprops;
  if (!cu.allocated() || cu.extent(1) < kCuringSets) return;
  for (const auto& [p, s] : positions) {
    if (p > cu.extent(2) || s > cu.extent(3)) continue;
    for (Int j = 1; j <= kCuringSets; ++j) {
      const auto& v = sets[static_cast<std::size_t>(j - 1)].values;
      // Each set fills cu(1..n, j, p, s), where n is the smaller of the set's size and the array's
      // first extent.
      std::copy_n(v.begin(), std::min<std::size_t>(v.size(), static_cast<std::size_t>(cu.extent(0))),
                  &cu(1, j, p, s));
    }
  }
}

void store_curves(const MaterialBlock& block) {
  for (Int kind = 0; kind < kCurveKinds; ++kind) {
    const CurveTable& table = block.curves[static_cast<std::size_t>(kind)];
    if (!table.given) continue;
    if (kind == kEquivalentStress) {
      store_equivalent_stress(table);
    } else {
      store_curve(table, curve_target(kind));
    }
  }
}

}  // namespace qw
