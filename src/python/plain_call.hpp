// The short way through a call: a routine whose arguments all have an
// exact-type path, called with arguments that take it, by position or by
// keyword.
#pragma once

#include "python/pyutil.hpp"
#include "python/routine.hpp"

namespace qw::py {

// Limits of a plain call's state (a routine beyond them is not plain).
inline constexpr int kPlainArgs = 40, kPlainExtents = 48, kPlainTexts = 4;
// The slots of a plain routine: an argument each, and an `overwrite_<name>`
// keyword for an in/out array (it has no procedure, hence no extra-argument
// keyword).
inline constexpr int kPlainSlots = 2 * kPlainArgs;

// Runs the call when every argument takes its exact-type path (r.plain, no
// keywords, nargs within the routine's positions): true with the result in
// `result` (nullptr with an exception when the routine failed). False when
// some argument needs the general rules: nothing was kept, nothing raised.
bool call_plain(const Routine& r, PyObject* const* args, Py_ssize_t nargs, PyObject*& result);
// The same for a call with keywords (`kwnames`, their values after the
// `nargs` positional ones), which are put at their positions first; also
// false when they need the general rules' binding (a name unknown or given
// twice, a required argument missing).
bool call_plain(const Routine& r, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyObject*& result);

}  // namespace qw::py
