#include "python/plain_call.hpp"

#include <cstddef>
#include <utility>

#include "python/exact_step.hpp"
#include "python/native_call.hpp"

namespace qw::py {
namespace {

// A plain call's values, its own array references and its arrays' extents;
// values are set by their steps, so nothing is cleared beforehand.
class PlainState {
 public:
  PlainState() = default;
  PlainState(const PlainState&) = delete;
  PlainState& operator=(const PlainState&) = delete;
  ~PlainState() {
    for (int k = 0; k < nheld_; ++k) Py_XDECREF(arr_[held_[k]]);
  }
  ScalarValue& value(int k) { return v_[k]; }
  void hold(int k, PyArrayObject* a) {
    arr_[k] = a;
    held_[nheld_++] = k;  // each argument's step runs once
  }
  PyArrayObject* release(int k) { return std::exchange(arr_[k], nullptr); }
  int overwrite(int) const { return 0; }  // a keyword: never in a plain call
  npy_intp* dims(int at) { return dims_ + at; }
  char* text(int, int len_index, std::size_t len) {
    lens_[len_index] = len;
    return static_cast<char*>(scratch(len));
  }
  const TextLen* lens() const { return lens_; }
  void* scratch(std::size_t bytes) { return arena_.take(bytes); }  // full: the general rules copy it

 private:
  ScalarValue v_[kPlainArgs];
  PyArrayObject* arr_[kPlainArgs];
  int held_[kPlainArgs];
  int nheld_ = 0;
  npy_intp dims_[kPlainExtents];
  TextLen lens_[kPlainTexts];
  CallArena<768> arena_;  // two 6x6 real matrices in row order and a text of 80
};

}  // namespace

bool call_plain(const Routine& r, PyObject* const* args, Py_ssize_t nargs, PyObject*& result) {
  PlainState s;
  void* av[kPlainArgs];
  for (const Routine::Step& step : r.steps) {
    // Arguments without a position (slot -1) and those after the last given are left out.
    PyObject* g = static_cast<std::size_t>(step.slot) < static_cast<std::size_t>(nargs) ? args[step.slot] : nullptr;
    if (g == Py_None && step.optional) g = nullptr;
    if (!convert_step(step, g, s, av)) return false;
  }
  // Extents that must equal an integer argument (the general rules say which differs).
  for (const Routine::Check& c : r.checked)
    if (s.value(c.int_arg).i != *s.dims(c.at)) return false;

  alignas(16) unsigned char retval[16];  // a function value the routine does not return
  if (!run_native(r, av, s.lens(), r.ret >= 0 ? static_cast<void*>(&s.value(r.ret)) : static_cast<void*>(retval))) {
    result = nullptr;
    return true;
  }
  result = build_results(r, [&](const Routine::Result& res) -> PyObject* {
    if (res.kind == Kind::Real) return PyFloat_FromDouble(s.value(res.arg).d);
    if (res.kind == Kind::Array) return reinterpret_cast<PyObject*>(s.release(res.arg));
    return scalar_to_py(r.args[res.arg], &s.value(res.arg));
  });
  return true;
}

}  // namespace qw::py
