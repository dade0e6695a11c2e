// What the material card reader holds of one material block while reading
// it, and the sizes of the card; shared by the reader, its temperature
// tables and its curves and curing sets.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/native.hpp"

namespace qw {

inline constexpr Int kCurveKinds = 8;
// Curve kinds, in the order the block stores them.
enum CurveKind : Int { kPlasticity, kSecant, kNormal, kShear, kEquivalentStress, kAlpha1, kAlpha2, kAlpha3 };
inline constexpr Int kCuringSets = 8;

// The values of one keyword of a block; `given` once the keyword was read,
// on line `line` of the card.
template <class T>
struct BlockValues {
  bool given = false;
  std::size_t line = 0;
  std::vector<T> values;
  Int count() const { return static_cast<Int>(values.size()); }
};

// A curve kind's table of one block: T rows (temperature slots) of Rk values,
// column-major, created by the block's first counted line of the kind.
struct CurveTable {
  bool given = false;
  Int rows = 0, columns = 0;
  std::vector<Real> entries;
};

// Largest value counts of the card (first pass).
struct CardSizes {
  Int elastic = 9, strength = 10, hygrothermal = 1, fracture = 1, properties = 1, regularization = 1;
  Int curing = 7;
  std::array<Int, kCurveKinds> curves{1, 1, 1, 1, 1, 1, 1, 1};
};

struct MaterialBlock {
  Int number = kIntFill;  // until a block number reads: the number of no ply
  Int curve_counter = 1;
  BlockValues<Int> idmodel, failure, evolution;
  BlockValues<Real> elastic, strength, hygrothermal, fracture, damage, degradation;
  BlockValues<Real> temps, factors;
  std::array<CurveTable, kCurveKinds> curves;  // kEquivalentStress: one row of 2 neq values
  std::array<BlockValues<Real>, kCuringSets> curing;
};

struct KeywordLine;
// "+Temperature", recognised on the first 12 characters of the keyword.
bool is_temperature(const KeywordLine& key);

using PlyPositions = std::vector<std::array<Int, 2>>;

// The ply positions (p, s) of nplies x nsec, within the extents of
// matidlist, of every material number, section by section and ply by ply:
// found in one walk over matidlist, so that storing a block costs time in
// its own positions only.
class MaterialPositions {
 public:
  MaterialPositions(Int nplies, Int nsec);
  const PlyPositions& of(Int number) const;
  // Whether no entry of matidlist (the whole list) names a material.
  bool none() const { return none_; }

 private:
  std::unordered_map<Int, PlyPositions> positions_;
  bool none_ = true;
};

// Merged temperature list: pass two over the card (the file is rewound after).
void merge_card_temperatures(Int unit);
// Whether an "+Elastic" block of `count` values is one the elastic layouts
// expand: 2 (isotropic), 5 (transversely isotropic) or 9 values.
inline bool is_elastic_layout(Int count) { return count == 2 || count == 5 || count == 9; }
// Temperature blocks of the block's elastic constants and strengths, per
// position; only the first block without a valid factor table. Returns
// whether every set of nine constants it formed (stored or not, as the
// block's number may name no ply) gives a positive definite stiffness.
bool store_temperature_blocks(const MaterialBlock& block, const PlyPositions& positions);

// Curve lines of a block: the kind of a "+Calibration" options text in the
// order the card tests them (-1 for none; `ratio` for "TYPE=Ratio"), and the
// option that names it.
Int calibration_kind(const std::string& options, bool& ratio, std::string_view* option = nullptr);
// A curve line of the kind: an equivalent-stress table, or (when its options
// hold "T=" exactly once) a row of the kind's table in the next temperature
// slot; a block of no values is noted. False, nothing read, for a line that
// is no curve line.
bool read_curve_line(Int unit, MaterialBlock& block, Int kind, const std::string& options,
                     const CardSizes& sizes);
// Curing sets, then curves, at the end of a block.
void store_curing_sets(const MaterialBlock& block, const MaterialPositions& where, Int nplies, Int nsec);
void store_curves(const MaterialBlock& block);

}  // namespace qw
