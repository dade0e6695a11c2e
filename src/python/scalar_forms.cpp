#include "python/scalar_forms.hpp"

#include <climits>

#include <numpy/arrayscalars.h>

namespace qw::py {
namespace {

// A numpy integer or bool scalar of one of numpy's own types (not a
// subclass): its value in `value`, or for the unsigned 64-bit types, whose
// values may lie beyond long long, in `uvalue`.
enum class Numpy { None, Signed, Unsigned };

Numpy numpy_integer(PyObject* g, long long* value, unsigned long long* uvalue) {
  const PyTypeObject* t = Py_TYPE(g);
  // numpy's own integer types derive from its abstract signed or unsigned
  // integer type directly: anything else is refused at once.
  const PyTypeObject* base = t->tp_base;
  if (base != &PySignedIntegerArrType_Type && base != &PyUnsignedIntegerArrType_Type && t != &PyBoolArrType_Type)
    return Numpy::None;
  if (t == &PyLongArrType_Type) *value = PyArrayScalar_VAL(g, Long);
  else if (t == &PyIntArrType_Type) *value = PyArrayScalar_VAL(g, Int);
  else if (t == &PyBoolArrType_Type) *value = PyArrayScalar_VAL(g, Bool) != 0;
  else if (t == &PyLongLongArrType_Type) *value = PyArrayScalar_VAL(g, LongLong);
  else if (t == &PyShortArrType_Type) *value = PyArrayScalar_VAL(g, Short);
  else if (t == &PyByteArrType_Type) *value = PyArrayScalar_VAL(g, Byte);
  else if (t == &PyUByteArrType_Type) *value = PyArrayScalar_VAL(g, UByte);
  else if (t == &PyUShortArrType_Type) *value = PyArrayScalar_VAL(g, UShort);
  else if (t == &PyUIntArrType_Type) *value = PyArrayScalar_VAL(g, UInt);
  else if (t == &PyULongArrType_Type) {
    *uvalue = PyArrayScalar_VAL(g, ULong);
    return Numpy::Unsigned;
  } else if (t == &PyULongLongArrType_Type) {
    *uvalue = PyArrayScalar_VAL(g, ULongLong);
    return Numpy::Unsigned;
  } else {
    return Numpy::None;
  }
  return Numpy::Signed;
}

}  // namespace

bool int_of_number(PyObject* g, Int* v) {
  long long x;
  if (PyLong_CheckExact(g) && PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(g))) {
    x = PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(g));  // |v| < 2^30
  } else if (PyLong_Check(g)) {
    // An int of any size (a subclass read by its value, as the general rules do).
    int overflow = 0;
    x = PyLong_AsLongLongAndOverflow(g, &overflow);
    if (overflow || (x == -1 && PyErr_Occurred())) {
      PyErr_Clear();
      return false;
    }
  } else {
    unsigned long long ux;
    switch (numpy_integer(g, &x, &ux)) {
      case Numpy::None: return false;
      case Numpy::Signed: break;
      case Numpy::Unsigned:
        if (ux > static_cast<unsigned long long>(INT_MAX)) return false;
        x = static_cast<long long>(ux);
        break;
    }
  }
  if (x > INT_MAX || x < INT_MIN) return false;  // the general rules raise OverflowError
  *v = static_cast<Int>(x);
  return true;
}

bool real_of_number(PyObject* g, double* v) {
  const PyTypeObject* t = Py_TYPE(g);
  if (t == &PyLong_Type) {
    // Correctly rounded, as float() of an int; too large for a real: refused.
    const double d = PyLong_AsDouble(g);
    if (d == -1.0 && PyErr_Occurred()) {
      PyErr_Clear();
      return false;
    }
    *v = d;
    return true;
  }
  if (t == &PyBool_Type) {
    *v = g == Py_True ? 1.0 : 0.0;
    return true;
  }
  if (t == &PyFloatArrType_Type) {
    *v = static_cast<double>(PyArrayScalar_VAL(g, Float));
    return true;
  }
  long long x;
  unsigned long long ux;
  switch (numpy_integer(g, &x, &ux)) {
    // The conversions round to nearest, as numpy's float() of its scalars does.
    case Numpy::Signed: *v = static_cast<double>(x); return true;
    case Numpy::Unsigned: *v = static_cast<double>(ux); return true;
    case Numpy::None: break;
  }
  if (PyFloat_Check(g)) {  // numpy's float64 or another subclass, read as a float by the general rules too
    *v = PyFloat_AS_DOUBLE(g);
    return true;
  }
  return false;
}

}  // namespace qw::py
