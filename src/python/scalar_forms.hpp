// The numbers a call takes on its exact-type path besides the declared type
// itself: Python ints and bools, and numpy's integer, bool and real scalars,
// read exactly as the general rules read them (an int's value, Python's
// float() of it). What these functions refuse they leave to the general
// rules, which convert it or raise; they never raise themselves.
#pragma once

#include "core/native.hpp"
#include "python/pyutil.hpp"

namespace qw::py {

// A 32-bit integer from a Python int (a bool included) or a numpy integer or
// bool scalar whose value lies in 32 bits; false for anything else.
bool int_of_number(PyObject* g, Int* v);

// A real from a Python float (a subclass, numpy's float64, included), a
// Python int or bool, or a numpy integer, bool or float32 scalar: the value
// float() gives. False for anything else, or for an int too large for a real.
bool real_of_number(PyObject* g, double* v);

}  // namespace qw::py
