#include "python/plain_call.hpp"

#include <algorithm>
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
  int overwrite(int) const { return 0; }  // given true: never in a plain call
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

// The call, its arguments at their positions (`nargs` of them; those after
// them and nullptr ones are left out). Not inlined: the one body of both
// ways in, so that the steps' paths are inlined into it. Hot, with the rest
// of the call path (routine_vectorcall).
[[gnu::noinline, gnu::hot]] bool run_plain(const Routine& r, PyObject* const* args, Py_ssize_t nargs,
                                          PyObject*& result) {
  PlainState s;
  void* av[kPlainArgs];
  for (const Routine::Step& step : r.steps) {
    // Arguments without a position (slot -1) and those after the last given are left out.
    PyObject* g = static_cast<std::size_t>(step.slot) < static_cast<std::size_t>(nargs) ? args[step.slot] : nullptr;
    if (g == Py_None && step.optional) g = nullptr;
    if (!convert_step(step, g, s, av) && !(g && convert_form(step, g, s, av))) return false;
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

// The same names in the same order: the same tuple (a call site's constant),
// or one made anew for each call (from a dictionary) of the same interned
// names.
bool same_names(PyObject* names, PyObject* last) {
  if (names == last) return true;
  const Py_ssize_t n = PyTuple_GET_SIZE(names);
  if (!last || PyTuple_GET_SIZE(last) != n) return false;
  for (Py_ssize_t k = 0; k < n; ++k)
    if (PyTuple_GET_ITEM(names, k) != PyTuple_GET_ITEM(last, k)) return false;
  return true;
}

// An `overwrite_<name>` the general rules read as false: an int (a bool
// included) of value 0. One asking to work in the caller's array takes the
// general way, which keeps the short way's test of an in/out array simple.
bool overwrite_false(PyObject* g) {
  return PyLong_Check(g) && PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(g)) &&
         PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(g)) == 0;
}

// Puts the arguments given by keyword at their positions beside those given
// by position (`bound`: one entry per slot, nullptr where nothing is given;
// a keyword-only argument's position is its slot, after all the others).
// False when the general rules must bind the call: a keyword unknown
// or given twice, a required argument missing, an `overwrite_<name>` not
// false; nothing is raised. Where the names go is kept for the next call
// with the same names (all but the values' test, it depends on nothing else).
bool bind_keywords(const Routine& r, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyObject** bound) {
  using Binding = Routine::KeywordBinding;
  const int given = static_cast<int>(nargs);  // at most r.npositional
  const int nslots = static_cast<int>(r.slots.size());
  const Py_ssize_t nkw = PyTuple_GET_SIZE(kwnames);
  if (nkw > Binding::kMaxNames) return false;
  Binding& last = r.last_keywords;
  if (nargs == last.nargs && same_names(kwnames, last.names)) {
    // The same names as a call before: checked then.
    for (Py_ssize_t k = 0; k < nkw; ++k)
      if (last.positions[k] == Binding::kOverwrite && !overwrite_false(args[nargs + k])) return false;
    std::copy(args, args + given, bound);
    std::fill(bound + given, bound + nslots, nullptr);
    for (Py_ssize_t k = 0; k < nkw; ++k)
      if (last.positions[k] != Binding::kOverwrite) bound[last.positions[k]] = args[nargs + k];
    return true;
  }
  std::copy(args, args + given, bound);
  std::fill(bound + given, bound + nslots, nullptr);
  // Where each name goes, checked.
  static_assert(kPlainArgs <= 64, "a bit per argument");
  std::uint64_t overwrite_seen = 0;  // by argument
  std::int8_t positions[Binding::kMaxNames];
  for (Py_ssize_t k = 0; k < nkw; ++k) {
    const int j = r.keywords.find(PyTuple_GET_ITEM(kwnames, k));
    if (j < 0) return false;
    const Slot& slot = r.slots[j];
    if (slot.use == Slot::Use::Overwrite) {
      const std::uint64_t bit = std::uint64_t{1} << slot.arg;
      if (overwrite_seen & bit) return false;
      overwrite_seen |= bit;
      positions[k] = Binding::kOverwrite;
      continue;
    }
    if (slot.use != Slot::Use::Arg || bound[j]) return false;
    bound[j] = args[nargs + k];
    positions[k] = static_cast<std::int8_t>(j);  // below kPlainSlots
  }
  for (int j = given; j < r.nrequired; ++j)
    if (!bound[j]) return false;
  Py_XSETREF(last.names, Py_NewRef(kwnames));
  last.nargs = nargs;
  std::copy(positions, positions + nkw, last.positions);
  for (Py_ssize_t k = 0; k < nkw; ++k)
    if (positions[k] == Binding::kOverwrite && !overwrite_false(args[nargs + k])) return false;
  return true;
}

}  // namespace

bool call_plain(const Routine& r, PyObject* const* args, Py_ssize_t nargs, PyObject*& result) {
  return run_plain(r, args, nargs, result);
}

bool call_plain(const Routine& r, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyObject*& result) {
  PyObject* bound[kPlainSlots];
  const auto nslots = static_cast<Py_ssize_t>(r.slots.size());
  return bind_keywords(r, args, nargs, kwnames, bound) && run_plain(r, bound, nslots, result);
}

}  // namespace qw::py
