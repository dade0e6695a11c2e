// Checks at the door of the delamination routines: an input that no specimen
// has is refused (error -2 naming the argument and the routine) before any
// arithmetic can turn it into a plausible number.
#pragma once

#include <initializer_list>

#include "core/native.hpp"

namespace qw {

// Whether the rows x cols values of the argument `name` (absent: nothing to
// check) are finite numbers. Otherwise records "<name> not a finite number in
// <routine>", an entry of a vector or table named with its index.
bool finite_input(const char* routine, const char* name, const Real* values, Int rows = 1, Int cols = 1);

// A scalar argument and its name.
struct NamedInput {
  const char* name;
  const Real* value;
};

// Whether every scalar given (absent ones: nothing to check) is a finite
// number; otherwise records the error for the first that is not, as above.
bool finite_inputs(const char* routine, std::initializer_list<NamedInput> inputs);

// Whether the argument `name` (absent: nothing to check) is a finite number
// above 0. Otherwise records "<name> not a positive finite number in <routine>".
bool positive_input(const char* routine, const char* name, const Real* value);

// Whether the rows x cols values of `name` are finite numbers of 0 or more.
// Otherwise records "<name>(i[,j]) not a finite number in <routine>" or
// "<name>(i[,j]) negative in <routine>".
bool nonnegative_input(const char* routine, const char* name, const Real* values, Int rows = 1, Int cols = 1);

// Whether the elastic constants plyelastic(9, first..last) are finite numbers.
// Otherwise records "plyelastic(i,k) not a finite number in <routine>" (with
// " of section <s>" before " in" when a section is given).
bool ply_constants_fit(const Real* plyelastic, Int first, Int last, const char* routine, Int section = 0);

// Whether the ply constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) at
// e give a plane-stress stiffness that is positive definite, the stiffness
// every laminate matrix is built of: E1, E2 and G12 above 0 and nu12^2 E2 < E1.
// Otherwise records "<name> not positive definite in <routine>" (a zero
// modulus made a singular sublaminate, a negative one a NaN in an inner
// routine the caller never called).
bool ply_stiffness_fits(const Real* e, const char* name, const char* routine);

// Whether a delamination of the full length dmglength and width dmgwidth, its
// centre line off the specimen's by offset, lies inside a specimen of the given
// length and width: no longer than it, with a clean strip of some width on
// either side (width/2 - b -+ offset above 0 for the half-width b). False for
// a size that is not a number.
bool delamination_inside(Real dmglength, Real dmgwidth, Real length, Real width, Real offset);

// Whether a delamination of the full length dmglength and width dmgwidth (both
// 0 or more) at interface `interface`, its centre line off the specimen's by
// offset, lies inside a specimen of the given length and width: no longer
// than it, with a clean strip of some width on either side (width/2 - b -+
// offset for the half-width b). Otherwise records "Interface <i> delamination
// longer than specimen in <routine>" or "... leaves no clean strip in ...".
bool delamination_fits(const char* routine, Int interface, Real dmglength, Real dmgwidth, Real length, Real width,
                       Real offset);

}  // namespace qw
