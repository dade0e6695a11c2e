// The native calling convention shared by every routine of the library.
//
// Every routine takes its arguments in the library's own order, each by
// reference (a pointer). Optional arguments are nullable pointers: callers
// inside the library may pass nullptr for "absent"; the Python layer always
// passes every argument. Text arguments are `char*` without terminator,
// blank-padded; their lengths follow all other arguments, by value, in the
// order of the texts. A function returns its value; a function returning a
// text takes the result buffer as its first argument and its length as the
// first of the trailing lengths. Arrays are column-major; an assumed-shape
// array (extents taken from the array itself) receives its extents as extra
// `const Int*` arguments placed after all regular arguments, before the text
// lengths.
//
// Because of this convention a routine's address can stand in wherever the
// library expects a procedure with the same argument list.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>

namespace qw {

using Int = std::int32_t;       // every integer of the records and routines
using Long = std::int64_t;
using Real = double;            // every real of the records and routines
using Complex = std::complex<double>;
using Logical = std::int8_t;    // one byte: 1 true, 0 false
using TextLen = std::size_t;    // hidden text length, passed by value

// Values that recur across the library.
inline constexpr Real kHuge = 1.7976931348623157e308;   // largest double
inline constexpr Int kIntFill = 2147483647;             // largest 32-bit integer
inline constexpr Real kEpsilon = 2.220446049250313e-16;  // machine epsilon, 2^-52: the spacing of doubles at 1
inline constexpr Real kPi = 3.141592653589793;              // the double nearest pi
inline constexpr Real kDeg2Rad = 0.017453292519943295;
inline constexpr Real kRad2Deg = 57.29577951308232;
inline constexpr Logical kTrue = 1;                     // the two values of a Logical
inline constexpr Logical kFalse = 0;

// Reads an optional argument with a fallback for "absent".
template <class T>
inline T opt(const T* p, T fallback) { return p ? *p : fallback; }

inline bool truth(const Logical* p, bool fallback) { return p ? (*p != 0) : fallback; }

}  // namespace qw
