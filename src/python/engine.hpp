// The one routine wrapper: runs a Python call of any described routine.
#pragma once

#include "python/pyutil.hpp"
#include "python/routine.hpp"

namespace qw::py {

// The vectorcall entry of a routine call.
PyObject* call_routine(const Routine& r, PyObject* const* args, std::size_t nargsf, PyObject* kwnames);

// "1st argument", "12nd keyword": an argument's ordinal word, by the last digit.
std::string ordinal(const Arg& a);

}  // namespace qw::py
