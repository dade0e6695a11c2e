// The exact-type conversions of a call's arguments: a Python float for a
// real, a small Python int for an integer (and, beside them, the other
// numbers the general rules read exactly: ints and bools, numpy's integer,
// bool and real scalars), a dimension from its array (checked against it
// when given), a zero for a produced scalar, a zero-filled hidden output, and
// a ndarray of the declared type, rank and extents taken without numpy's
// general rules. Shared by the general call (engine.cpp), which falls back to
// the general rules argument by argument, and the plain call (plain_call.cpp),
// which hands the whole call to the general one when any argument needs them.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "python/convert.hpp"
#include "python/pyutil.hpp"
#include "python/routine.hpp"
#include "python/scalar_forms.hpp"

namespace qw::py {

// A scalar's value in the native entry's own type (the entry reads and
// writes it through a pointer to the whole), or, for an array passed without
// a reference of the call's own, the address of its copy in scratch memory.
union ScalarValue {
  Int i;
  Real d;
  Real z[2];  // complex: real and imaginary part, the layout of std::complex
  Logical b;
  void* data;
};
static_assert(sizeof(ScalarValue) == 16 && alignof(ScalarValue) == 8);

// Memory of a call's own inside its state, in 16-byte aligned pieces.
template <std::size_t N>
class CallArena {
 public:
  void* take(std::size_t bytes) {  // nullptr when it does not fit
    bytes = (bytes + 15) & ~std::size_t{15};
    if (bytes > N - used_) return nullptr;
    void* p = bytes_ + used_;
    used_ += bytes;
    return p;
  }

 private:
  alignas(16) unsigned char bytes_[N];
  std::size_t used_ = 0;
};

// What a call's state offers the steps below:
//   ScalarValue& value(int arg);            the argument's value
//   void hold(int arg, PyArrayObject* a);   the call's own reference to its array
//   int overwrite(int arg);                 `overwrite_<name>` given true
//   npy_intp* dims(int at);                 the extents of the call's arrays, by place
//   void* scratch(std::size_t bytes);       memory for a copy (nullptr: none left)
//   char* text(int arg, int len_index, std::size_t len);
//                                           the buffer of a text of length len (nullptr: none)

// The extent an array must have: a constant (>= 0) or the value of integer
// argument k (-1 - k); never kFree.
template <class State>
npy_intp wanted_extent(std::int32_t want, State& s) {
  return want >= 0 ? want : s.value(-1 - want).i;
}

// A zero-filled array for the routine to fill, its extents known; false
// leaves a negative or too large one to the general rules, which say why.
template <class State>
bool make_produced(const Routine::Step& p, State& s, void** av) {
  npy_intp* dims = s.dims(p.extent_at);
  for (int k = 0; k < p.rank; ++k) {
    dims[k] = wanted_extent(p.want[k], s);
    if (dims[k] < 0 || dims[k] >= kExtentLimit) return false;
  }
  PyArrayObject* arr = array_zeros(p.typenum, p.rank, dims);
  if (!arr) {
    PyErr_Clear();  // the general rules raise what fails there
    return false;
  }
  s.hold(p.arg, arr);
  av[p.native] = PyArray_DATA(arr);
  return true;
}

// A ndarray of the declared type, rank and extents in column order (or, for
// a matrix, in row order), passed as it is or copied: an input matrix in row
// order as a transposed copy in scratch memory, an in/out array that is
// returned into a fresh array.
template <class State>
bool take_array(const Routine::Step& p, PyObject* g, State& s, void** av) {
  if (!g || !PyArray_CheckExact(g)) return false;
  auto* arr = reinterpret_cast<PyArrayObject*>(g);
  const PyArray_Descr* descr = PyArray_DESCR(arr);
  if (descr->type_num != p.typenum || PyArray_NDIM(arr) != p.rank || !PyArray_ISNBO(descr->byteorder)) return false;
  // Passed as it is (in column order; writable when the routine may write
  // it), or copied from column or row order: into scratch memory for an
  // input the call does not return, into the array returned for an in/out one.
  constexpr int kReady = NPY_ARRAY_F_CONTIGUOUS | NPY_ARRAY_ALIGNED;
  constexpr int kRows = NPY_ARRAY_C_CONTIGUOUS | NPY_ARRAY_ALIGNED;
  const int flags = PyArray_FLAGS(arr);
  const bool ready = (flags & kReady) == kReady;
  const bool copyable = ready || (p.rank == 2 && (flags & kRows) == kRows);
  const bool writable = flags & NPY_ARRAY_WRITEABLE;
  enum class Take { Pass, Scratch, Fresh } take;
  switch (p.intent) {
    case Intent::In:
      if (!(ready || (copyable && !p.returned))) return false;
      take = ready ? Take::Pass : Take::Scratch;
      break;
    case Intent::InOut:
      if (!copyable) return false;
      take = ready && writable && s.overwrite(p.arg) ? Take::Pass : Take::Fresh;
      break;
    case Intent::InPlace:
      if (!(ready && writable)) return false;
      take = Take::Pass;
      break;
    default: return false;
  }
  const npy_intp* shape = PyArray_DIMS(arr);
  for (int k = 0; k < p.rank; ++k) {
    const std::int32_t w = p.want[k];
    if (w != Routine::Step::kFree && shape[k] != wanted_extent(w, s)) return false;
    if (shape[k] >= kExtentLimit) return false;  // refused by the general rules
  }
  switch (take) {
    case Take::Pass:
      // Only an array the call returns needs a reference of the call's own;
      // the caller holds the others until the call returns.
      if (p.returned) s.hold(p.arg, reinterpret_cast<PyArrayObject*>(Py_NewRef(g)));
      av[p.native] = PyArray_DATA(arr);
      break;
    case Take::Fresh: {
      PyArrayObject* fresh = array_empty(p.typenum, p.rank, shape);
      if (!fresh) {
        PyErr_Clear();  // the general rules raise what fails there
        return false;
      }
      if (!copy_in_fortran_order(PyArray_DATA(fresh), arr)) {
        Py_DECREF(fresh);
        return false;
      }
      s.hold(p.arg, fresh);
      av[p.native] = PyArray_DATA(fresh);
      break;
    }
    case Take::Scratch: {
      void* copy = s.scratch(byte_count(arr));
      if (!copy || !copy_in_fortran_order(copy, arr)) return false;
      s.value(p.arg).data = copy;
      av[p.native] = copy;
      break;
    }
  }
  // The extents, axis by axis (a loop here becomes a general copy).
  npy_intp* dims = s.dims(p.extent_at);
  switch (p.rank) {
    case 3: dims[2] = shape[2]; [[fallthrough]];
    case 2: dims[1] = shape[1]; [[fallthrough]];
    case 1: dims[0] = shape[0]; break;
    default: break;
  }
  return true;
}

// One argument by its exact-type path. `g` is what was given (nullptr:
// nothing). What the native entry receives is placed in `av`. False leaves
// the argument to convert_form, then to the general rules (which then also
// raise any error).
template <class State>
bool convert_step(const Routine::Step& p, PyObject* g, State& s, void** av) {
  using Op = Routine::Step::Op;
  switch (p.op) {
    case Op::General: return false;
    case Op::Real:
      if (!g || !PyFloat_CheckExact(g)) return false;
      s.value(p.arg).d = PyFloat_AS_DOUBLE(g);
      av[p.native] = &s.value(p.arg);
      return true;
    case Op::Int:
      if (!g || !PyLong_CheckExact(g) || !PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(g))) return false;
      s.value(p.arg).i = static_cast<Int>(PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(g)));  // |v| < 2^30
      av[p.native] = &s.value(p.arg);
      return true;
    case Op::Dimension:
      // The extent of its array (already converted, within 32 bits).
      if (g) return false;
      s.value(p.arg).i = p.dim_extent < 0 ? 1 : static_cast<Int>(*s.dims(p.dim_extent));
      av[p.native] = &s.value(p.arg);
      return true;
    case Op::Zero:
      // A produced scalar, or the function's value, starts at zero.
      s.value(p.arg) = ScalarValue{};
      if (p.native >= 0) av[p.native] = &s.value(p.arg);
      return true;
    case Op::Text: {
      // Cut to its declared length, or blank-padded to it, as the general rules do.
      // A text of free length takes the length given (the general rules
      // refuse one beyond 32 bits).
      if (!g || !PyUnicode_CheckExact(g) || !PyUnicode_IS_ASCII(g)) return false;
      const auto given = static_cast<std::size_t>(PyUnicode_GET_LENGTH(g));
      if (p.want[0] < 0 && given > static_cast<std::size_t>(INT_MAX)) return false;
      const std::size_t len = p.want[0] >= 0 ? static_cast<std::size_t>(p.want[0]) : given;
      char* buf = s.text(p.arg, p.len_index, len);
      if (!buf) return false;
      place_text(buf, len, static_cast<const char*>(PyUnicode_DATA(g)), given < len ? given : len);
      av[p.native] = buf;
      return true;
    }
    case Op::Produced: return make_produced(p, s, av);
    case Op::Array:
      // Left out, an array whose default is zeros is made as a produced one.
      if (!g) return p.zeros_when_left_out && make_produced(p, s, av);
      return take_array(p, g, s, av);
  }
  return false;
}

// The forms people type every day beside the exact types, for an argument
// given (g) that convert_step left: a real or an integer given as another
// number that the general rules read exactly by its value (scalar_forms.hpp),
// and a dimension argument given, equal to its array's extent. Kept out of
// the loops over the steps, which the exact types serve on their own. False
// as convert_step.
template <class State>
[[gnu::noinline]] bool convert_form(const Routine::Step& p, PyObject* g, State& s, void** av) {
  using Op = Routine::Step::Op;
  ScalarValue& v = s.value(p.arg);
  // A small Python int, |v| < 2^30: the commonest of these forms (with
  // numpy's float64 for a real), exact as a real too.
  const bool small = PyLong_CheckExact(g) && PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(g));
  const auto small_value = [g] { return PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(g)); };
  switch (p.op) {
    case Op::Real:
      if (small) v.d = static_cast<double>(small_value());
      else if (Py_TYPE(g) == &PyDoubleArrType_Type) v.d = PyFloat_AS_DOUBLE(g);  // numpy's float64, a float
      else if (!real_of_number(g, &v.d)) return false;
      break;
    case Op::Int:
      if (!int_of_number(g, &v.i)) return false;
      break;
    case Op::Dimension: {
      // The general rules say it when it differs.
      Int given;
      if (small) given = static_cast<Int>(small_value());
      else if (!int_of_number(g, &given)) return false;
      if (given != (p.dim_extent < 0 ? 1 : *s.dims(p.dim_extent))) return false;
      v.i = given;
      break;
    }
    default: return false;
  }
  av[p.native] = &v;
  return true;
}

}  // namespace qw::py
