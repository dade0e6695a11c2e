#include "failure/ply_columns.hpp"

#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"

namespace qw {

PlyStress ReadPlyStress(const Real* plystress) {
  const auto s = Vec<6>::from(plystress);
  return {s(1), s(2), s(3), s(4), s(5), s(6)};
}

PlyStrengths ReadPlyStrengths(const Real* psprops, Int layer, Int nlayer, Int isec, Int nsec) {
  const auto p = View<const Real, 3>(psprops, 10, nlayer, nsec);
  return {p(1, layer, isec), p(2, layer, isec), p(3, layer, isec), p(4, layer, isec), p(5, layer, isec),
          p(6, layer, isec), p(7, layer, isec), p(8, layer, isec), p(9, layer, isec), p(10, layer, isec)};
}

PlyElastic ReadPlyElastic(const Real* peprops, Int layer, Int nlayer, Int isec, Int nsec) {
  const auto e = View<const Real, 3>(peprops, 9, nlayer, nsec);
  return {e(1, layer, isec), e(2, layer, isec), e(3, layer, isec), e(4, layer, isec), e(5, layer, isec),
          e(6, layer, isec), e(7, layer, isec), e(8, layer, isec), e(9, layer, isec)};
}

bool PlyIndexIsValid(Int layer, Int nlayer, Int isec, Int nsec, const char* routine) {
  if (layer >= 1 && layer <= nlayer && isec >= 1 && isec <= nsec) return true;
  record_error(kError, std::string("Unsupported ply or section index in ") + routine, {}, {layer, isec});
  return false;
}

}  // namespace qw
