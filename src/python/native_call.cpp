#include "python/native_call.hpp"

#include <exception>
#include <new>

#include "core/abort.hpp"
#include "core/error_record.hpp"

namespace qw::py {

namespace {

bool run_thunk(const Routine& r, void* const* av, const TextLen* lens, void* ret) {
  try {
    r.thunk(av, lens, ret);
    return true;
  } catch (const Abort& e) {
    PyErr_SetString(g_error, e.what());
  } catch (const HostException&) {
    if (!PyErr_Occurred()) PyErr_SetString(g_error, "a call-back failed");
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
  }
  return false;
}

}  // namespace

bool run_native(const Routine& r, void* const* av, const TextLen* lens, void* ret) {
  const unsigned long long written = records_written();
  const bool ran = run_thunk(r, av, lens, ret);
  // A record this call wrote names the routine the caller called; a call
  // that wrote none pays this compare alone.
  if (records_written() != written) [[unlikely]]
    name_call_on_record(r.name);
  return ran;
}

PyObject* scalar_to_py(const Arg& a, const void* v) {
  switch (a.kind) {
    case Kind::Int: return PyLong_FromLong(*static_cast<const Int*>(v));
    case Kind::Real: return PyFloat_FromDouble(*static_cast<const double*>(v));
    case Kind::Complex: {
      const double* z = static_cast<const double*>(v);
      return PyComplex_FromDoubles(z[0], z[1]);
    }
    case Kind::Logical: return PyLong_FromLong(*static_cast<const Logical*>(v) != 0);
    default: Py_RETURN_NONE;
  }
}

}  // namespace qw::py
