#include "python/native_call.hpp"

#include <exception>
#include <new>

#include "core/abort.hpp"
#include "core/error_record.hpp"

namespace qw::py {

namespace {

// Names the routine on the record its call wrote; `ran` as it came.
[[gnu::cold, gnu::noinline]] bool named(const Routine& r, bool ran) {
  name_call_on_record(r.name);
  return ran;
}

}  // namespace

// Hot, with the rest of the call path (routine_vectorcall).
[[gnu::hot]] bool run_native(const Routine& r, void* const* av, const TextLen* lens, void* ret) {
  bool ran = false;
  try {
    r.thunk(av, lens, ret);
    ran = true;
  } catch (const Abort& e) {
    PyErr_SetString(g_error, e.what());
  } catch (const HostException&) {
    if (!PyErr_Occurred()) PyErr_SetString(g_error, "a call-back failed");
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
  }
  // A record this call wrote names the routine the caller called; a call
  // that wrote none pays this test of a flag alone.
  if (record_pending()) [[unlikely]]
    return named(r, ran);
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
