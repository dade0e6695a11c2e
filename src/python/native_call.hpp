// The end of every routine call: the native entry run with the library's
// exceptions turned into Python's, and the results built from their plan.
#pragma once

#include <cstddef>

#include "python/pyutil.hpp"
#include "python/routine.hpp"

namespace qw::py {

// Runs the routine's native entry; false with a Python exception when the
// library stopped it (its error, a call-back's, or memory). A record the
// call wrote is made to name the routine (name_call_on_record).
bool run_native(const Routine& r, void* const* av, const TextLen* lens, void* ret);

// A numeric or logical scalar as a Python object.
PyObject* scalar_to_py(const Arg& a, const void* v);

// The call's result: None, the one result, or a tuple of them in order.
// `result_of` gives a new reference (nullptr with an exception).
template <class ResultOf>
PyObject* build_results(const Routine& r, ResultOf&& result_of) {
  const std::size_t nres = r.result_plan.size();
  if (nres == 0) Py_RETURN_NONE;
  const Routine::Result* res = r.result_plan.data();
  if (nres == 1) return result_of(res[0]);
  PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(nres));
  if (!tuple) return nullptr;
  for (std::size_t k = 0; k < nres; ++k) {
    PyObject* o = result_of(res[k]);
    if (!o) {
      Py_DECREF(tuple);
      return nullptr;
    }
    PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(k), o);
  }
  return tuple;
}

}  // namespace qw::py
