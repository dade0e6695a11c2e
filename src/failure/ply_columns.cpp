/*
 * Reads one ply's values out of flat per-section tables: a section block is cut from the whole
 * table by offset, then the ply's rows are copied field by field into a plain struct. The readers
 * do no range checks themselves, so callers validate layer and section with PlyIndexIsValid first.
 */
#include "failure/ply_columns.hpp"

#include <string>

#include "core/error_record.hpp"

namespace qw {

namespace {

// Section isec of a whole table (rows, nlayer, nsec).
SectionBlock SectionOf(const Real* table, Int rows, Int nlayer, Int isec) {
  // Sections lie one after another, each rows by nlayer: with rows 10, nlayer 4 and isec 2, the
  // block starts at entry 40.
  return SectionBlock(table + static_cast<std::ptrdiff_t>(isec - 1) * rows * nlayer, rows, nlayer);
}

}  // namespace

PlyStress ReadPlyStress(const Real* plystress) {
  const auto s = Vec<6>::from(plystress);
  return {s(1), s(2), s(3), s(4), s(5), s(6)};
}

PlyStrengths ReadPlyStrengths(const Real* psprops, Int layer, Int nlayer, Int isec, Int /*nsec*/) {
  return PlyStrengthsOf(SectionOf(psprops, 10, nlayer, isec), layer);
}

PlyElastic ReadPlyElastic(const Real* peprops, Int layer, Int nlayer, Int isec, Int /*nsec*/) {
  return PlyElasticOf(SectionOf(peprops, 9, nlayer, isec), layer);
}

PlyStrengths PlyStrengthsOf(const SectionBlock& p, Int k) {
  // Row k of a block is 1-based, matching the struct's field order.
  return {p(1, k), p(2, k), p(3, k), p(4, k), p(5, k), p(6, k), p(7, k), p(8, k), p(9, k), p(10, k)};
}

PlyElastic PlyElasticOf(const SectionBlock& e, Int k) {
  return {e(1, k), e(2, k), e(3, k), e(4, k), e(5, k), e(6, k), e(7, k), e(8, k), e(9, k)};
}

Vec<9> ElasticValues(const PlyElastic& e) {
  return Vec<9>{{e.e1, e.e2, e.e3, e.nu12, e.nu13, e.nu23, e.g12, e.g13, e.g23}};
}

bool PlyIndexIsValid(Int layer, Int nlayer, Int isec, Int nsec, const char* routine) {
  if (layer >= 1 && layer <= nlayer && isec >= 1 && isec <= nsec) return true;
  record_error(kError, std::string("Unsupported ply or section index in ") + routine, {}, {layer, isec});
  return false;
}

}  // namespace qw
