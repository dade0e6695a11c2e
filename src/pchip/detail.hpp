// Shared pieces of the cubic Hermite routines, which exist once as templates
// over the working precision: `double` for the D-routines and `float` for
// their single-precision twins, which compute step for step in 32-bit reals.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/array_view.hpp"
#include "core/native.hpp"
#include "pchip/machine.hpp"
#include "pchip/message.hpp"

namespace qw::pchip_detail {

template <class T>
inline constexpr bool kDouble = std::is_same_v<T, double>;

// The routine's name as the message facility shows it: "DPCHIM" for the
// double-precision routine, "PCHIM" for its twin.
template <class T>
std::string name(const char* stem) {
  return kDouble<T> ? std::string("D") + stem : std::string(stem);
}

// The relative machine spacing of the precision (d1mach(4) or r1mach(4)).
template <class T>
T machine_epsilon() {
  const Int four = 4;
  if constexpr (kDouble<T>) {
    return d1mach(&four);
  } else {
    return r1mach(&four);
  }
}

// Reports an error of the routine `stem` (level 1 unless given) and sets ierr.
inline void report(const std::string& routine, std::string_view message, Int* ierr, Int value, Int level = 1) {
  *ierr = value;
  xermsg("SLATEC", routine, message, value, level);
}

// Whether x(1) < x(2) < ... < x(n); a NaN is no increase either.
template <class T>
bool ascends_strictly(Int n, const T* x) {
  for (Int i = 1; i < n; ++i) {
    if (!(x[i] > x[i - 1])) return false;
  }
  return true;
}

// The checks of the breakpoint data shared by the routines that take them:
// at least two points, a positive increment, strictly increasing abscissas.
template <class T>
bool data_ok(const std::string& routine, Int n, Int incfd, const T* x, Int* ierr) {
  if (n < 2) {
    report(routine, "NUMBER OF DATA POINTS LESS THAN TWO", ierr, -1);
    return false;
  }
  if (incfd < 1) {
    report(routine, "INCREMENT LESS THAN ONE", ierr, -2);
    return false;
  }
  if (!ascends_strictly(n, x)) {
    report(routine, "X-ARRAY NOT STRICTLY INCREASING", ierr, -3);
    return false;
  }
  return true;
}

// -1, 0 or +1: the sign of the product of two numbers, from their sign bits.
template <class T>
T sign_test(T arg1, T arg2) {
  if (arg1 == T(0) || arg2 == T(0)) return T(0);
  return std::copysign(T(1), arg1) * std::copysign(T(1), arg2);
}

}  // namespace qw::pchip_detail
