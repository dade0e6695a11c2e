// Filling arrays of rank 1 to 7 with one value, and the off-diagonals of a
// square matrix with a list of values.
//
// The families are one template each, instantiated per element type and rank:
//   FillArrayWithScalar<T, R>(a, lambda, e1, ..., eR)  assumed-shape a: its R
//       extents trail the arguments; every element becomes lambda.
//   IniArrayWithZeros<R>(a, e1, ..., eR)  explicit extents; every element 0.0.
#pragma once

#include <algorithm>
#include <utility>

#include "core/native.hpp"

namespace qw {

// Elements of an array with the given extents; an empty or negative extent
// gives none.
template <class... E>
constexpr Long element_count(E... extents) {
  Long n = 1;
  ((n *= (extents > 0 ? Long{extents} : 0)), ...);
  return n;
}

namespace detail {

template <int>
using ExtentArg = const Int*;

template <class T, class Axes>
struct ArrayFill;

template <class T, int... Axis>
struct ArrayFill<T, std::integer_sequence<int, Axis...>> {
  static void with_scalar(T* a, const T* lambda, ExtentArg<Axis>... extents) {
    std::fill_n(a, element_count(*extents...), *lambda);
  }
  static void with_zeros(T* a, ExtentArg<Axis>... extents) {
    std::fill_n(a, element_count(*extents...), T{});
  }
};

template <class T, int R>
using ArrayFillOfRank = ArrayFill<T, std::make_integer_sequence<int, R>>;

}  // namespace detail

template <class T, int R>
inline constexpr auto& FillArrayWithScalar = detail::ArrayFillOfRank<T, R>::with_scalar;

template <int R>
inline constexpr auto& IniArrayWithZeros = detail::ArrayFillOfRank<Real, R>::with_zeros;

inline constexpr auto& IniVectorwithZeros = IniArrayWithZeros<1>;
inline constexpr auto& IniMatrixwithZeros = IniArrayWithZeros<2>;
inline constexpr auto& Ini3DArraywithZeros = IniArrayWithZeros<3>;
inline constexpr auto& Ini4DArraywithZeros = IniArrayWithZeros<4>;
inline constexpr auto& Ini5DArraywithZeros = IniArrayWithZeros<5>;
inline constexpr auto& Ini6DArraywithZeros = IniArrayWithZeros<6>;
inline constexpr auto& IniMaxDArraywithZeros = IniArrayWithZeros<7>;

// Fills the strictly lower triangle of a(n, n) column by column with
// x(1 : n(n-1)/2); when x holds n(n-1) values (k is not n(n-1)/2), the second
// half fills the strictly upper triangle in the mirrored order, so that equal
// halves give a symmetric matrix. Diagonal untouched. Fewer values than that
// record error -2 and leave a as it was.
void FillMatrixOffDiagonals(Real* a, const Real* x, const Int* n, const Int* k);

}  // namespace qw
