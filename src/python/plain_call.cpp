#include "python/plain_call.hpp"

#include <cstddef>
#include <cstdint>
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
  int overwrite(int k) const { return static_cast<int>((overwrite_ >> k) & 1); }
  void set_overwrite(int k) { overwrite_ |= std::uint64_t{1} << k; }
  npy_intp* dims(int at) { return dims_ + at; }
  char* text(int, int len_index, std::size_t len) {
    lens_[len_index] = len;
    return static_cast<char*>(scratch(len));
  }
  const TextLen* lens() const { return lens_; }
  void* scratch(std::size_t bytes) { return arena_.take(bytes); }  // full: the general rules copy it

 private:
  static_assert(kPlainArgs <= 64, "one overwrite flag per argument");
  ScalarValue v_[kPlainArgs];
  PyArrayObject* arr_[kPlainArgs];
  int held_[kPlainArgs];
  int nheld_ = 0;
  std::uint64_t overwrite_ = 0;  // `overwrite_<name>` given true, by argument
  npy_intp dims_[kPlainExtents];
  TextLen lens_[kPlainTexts];
  CallArena<768> arena_;  // two 6x6 real matrices in row order and a text of 80
};

// Puts the arguments given by keyword at their positions beside those given
// by position (`bound`: one entry per position, nullptr where nothing is
// given) and notes the `overwrite_<name>` keywords given true. False when the
// general rules must bind the call: a keyword unknown or given twice, a
// required argument missing, an `overwrite_<name>` that is not a small int;
// nothing is raised.
[[gnu::noinline]] bool bind_keywords(const Routine& r, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                                     PyObject** bound, PlainState& s) {
  for (int j = 0; j < r.npositional; ++j) bound[j] = j < nargs ? args[j] : nullptr;
  std::uint64_t overwrite_given = 0;  // by argument
  const Py_ssize_t nkw = PyTuple_GET_SIZE(kwnames);
  for (Py_ssize_t k = 0; k < nkw; ++k) {
    PyObject* g = args[nargs + k];
    const int j = r.keywords.find(PyTuple_GET_ITEM(kwnames, k));
    if (j < 0) return false;
    const Slot& slot = r.slots[j];
    if (slot.use == Slot::Use::Overwrite) {
      // Once, an int (a bool included) whose value the general rules read without overflow.
      const std::uint64_t bit = std::uint64_t{1} << slot.arg;
      if ((overwrite_given & bit) || !PyLong_Check(g) || !PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(g)))
        return false;
      overwrite_given |= bit;
      if (PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(g)) != 0) s.set_overwrite(slot.arg);
      continue;
    }
    if (slot.use != Slot::Use::Arg || bound[j]) return false;
    bound[j] = g;
  }
  for (int j = 0; j < r.nrequired; ++j)
    if (!bound[j]) return false;
  return true;
}

}  // namespace

bool call_plain(const Routine& r, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyObject*& result) {
  PlainState s;
  void* av[kPlainArgs];
  PyObject* bound[kPlainArgs];
  if (kwnames) {
    if (!bind_keywords(r, args, nargs, kwnames, bound, s)) return false;
    args = bound;
    nargs = r.npositional;
  }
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
