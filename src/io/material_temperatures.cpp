// The material card's temperature list and the temperature blocks of the
// elastic constants and strengths.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/records/material.hpp"
#include "io/card_files.hpp"
#include "io/data_blocks.hpp"
#include "io/elastic_constants.hpp"
#include "io/file_units.hpp"
#include "io/material_block.hpp"
#include "mechanics/lamina_constants.hpp"

namespace qw {
namespace {

// The list becomes the blocks' temperatures ascending, each once, a signed
// zero as +0.0; the largest double is never a temperature. Without any
// value below it the list is that value alone, as for a card without
// temperatures.
void set_list_from(std::vector<Real> all) {
  auto& list = materialdata::temperatures;
  all.erase(std::remove_if(all.begin(), all.end(), [](Real t) { return !(t < kHuge); }), all.end());
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  if (all.empty()) all.push_back(kHuge);
  for (Real& t : all) t = t == 0.0 ? 0.0 : t;  // -0.0 as +0.0
  list.reallocate(static_cast<Int>(all.size()));
  std::copy(all.begin(), all.end(), list.data());
}

// Nine constants from 2, 5 or 9 values.
void nye_constants(const std::vector<Real>& values, Real (&nye)[9]) {
  const Int count = static_cast<Int>(values.size());
  std::fill(std::begin(nye), std::end(nye), 0.0);
  GetNyeProperties(nye, values.data(), &count);
}

// rows first..first+n-1 of column (p, s), within the table.
void put_rows(const Allocatable<Real, 3>& table, Int p, Int s, Long first, const Real* values, Int n) {
  if (p > table.extent(1) || s > table.extent(2) || first < 1 || first + n - 1 > table.extent(0)) return;
  std::copy_n(values, n, &table(static_cast<Int>(first), p, s));
}

}  // namespace

void merge_card_temperatures(Int unit) {
  bool in_block = false;
  BlockValues<Real> temps;
  // All blocks' values, made the list once at the end (sorted once: no
  // merging block by block, whose cost grows with blocks times temperatures).
  std::vector<Real> all;
  std::string line;
  while (read_line(unit, line, 0) == LineRead::ok) {
    if (!is_keyword_line(line)) continue;
    const KeywordLine key(line);
    if (key.is("++Begin Material")) {
      in_block = true;
      temps = {};
    } else if (key.is("++End Material")) {
      if (in_block && temps.given) all.insert(all.end(), temps.values.begin(), temps.values.end());
      in_block = false;
    } else if (in_block && is_temperature(key) && !temps.given) {
      temps.given = true;
      read_data_block(unit, temps.values);
    }
  }
  set_list_from(std::move(all));
  materialdata::ntempdata = materialdata::temperatures.extent(0);
  rewind_unit(unit);
}

bool store_temperature_blocks(const MaterialBlock& block, const PlyPositions& positions) {
  using namespace materialdata;
  const auto& elastic = block.elastic;
  const auto& strength = block.strength;
  // The factor table has a column for every strength given; the first ten
  // are stored.
  const Int ne = elastic.given ? elastic.count() : 0, given = strength.given ? strength.count() : 0;
  const Int ns = std::min<Int>(given, 10);
  const Int t = temperatures.allocated() ? temperatures.extent(0) : 0;
  const bool scaled = block.temps.given && block.factors.given && t > 0 &&
                      static_cast<Long>(block.factors.count()) == static_cast<Long>(t) * (ne + given);
  // Factor of value j (1-based; strengths after the elastic constants) at temperature k.
  auto factor = [&](Int k, Int j) {
    return block.factors.values[static_cast<std::size_t>(static_cast<Long>(j - 1) * t + (k - 1))];
  };
  bool sound = true;
  if (is_elastic_layout(ne)) {
    Real nye[9];
    nye_constants(elastic.values, nye);
    sound = positive_definite_stiffness(nye);
    const Long rows = t > 0 ? peprops.extent(0) / t : 0;  // rows per temperature block
    for (const auto& [p, s] : positions) put_rows(peprops, p, s, 1, nye, 9);
    for (Int k = 1; scaled && k <= t; ++k) {
      std::vector<Real> values(elastic.values);
      for (Int j = 1; j <= ne; ++j) values[static_cast<std::size_t>(j - 1)] *= factor(k, j);
      nye_constants(values, nye);
      sound = sound && positive_definite_stiffness(nye);
      for (const auto& [p, s] : positions) put_rows(peprops, p, s, (k - 1) * rows + 1, nye, 9);
    }
  }
  if (ns >= 1) {
    for (const auto& [p, s] : positions) put_rows(psprops, p, s, 1, strength.values.data(), ns);
    for (Int k = 1; scaled && k <= t; ++k) {
      std::vector<Real> values(strength.values);
      for (Int j = 1; j <= ns; ++j) values[static_cast<std::size_t>(j - 1)] *= factor(k, ne + j);
      for (const auto& [p, s] : positions) put_rows(psprops, p, s, static_cast<Long>(k - 1) * ns + 1, values.data(), ns);
    }
  }
  return sound;
}

}  // namespace qw
