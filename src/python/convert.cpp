/*
 * Turns Python objects into the library's scalars, blank-padded texts and column-ordered arrays,
 * and turns texts back into bytes. The scalar conversions try the exact Python type first, then a
 * one-element array, then Python's number protocol, then a complex's real part or a sequence's
 * first item, and report failure through fail_with. That function keeps the class of any exception
 * already pending. The array conversion first fits the declared extents to the array's shape
 * (fit_dimensions over fit_shape), then hands back the caller's array or makes a column-ordered
 * copy, trying the block or transposing copy before numpy's general assignment.
 */
#include "python/convert.hpp"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/byte_copy.hpp"
#include "python/messages.hpp"

namespace qw::py {

// A failed CPython call may already have set an exception, such as the OverflowError from
// long_to_int; its class is kept and only its text is replaced. With nothing pending, g_error
// supplies the class.
void fail_with(const ErrMsg& em) {
  PyObject* cls = PyErr_Occurred();
  if (!cls) cls = g_error;
  // Unicode errors cannot carry a plain message; their base class can.
  if (PyErr_GivenExceptionMatches(cls, PyExc_UnicodeError)) cls = PyExc_ValueError;
  const std::string text = em.str();
  PyErr_SetString(cls, text.c_str());
}

// ---- scalars -----------------------------------------------------------------

namespace {

bool long_to_int(Int* v, PyObject* num) {
  long x = PyLong_AsLong(num);
  if (x == -1 && PyErr_Occurred()) return false;
  if (x > INT_MAX || x < INT_MIN) {
    PyErr_SetString(PyExc_OverflowError, msg::kIntTooLarge);
    return false;
  }
  *v = static_cast<Int>(x);
  return true;
}

// The fallback of the scalar rules: a complex gives its real part, a sequence
// other than str and bytes its first item.
PyObject* fallback_item(PyObject* obj) {
  // PyErr_Clear drops the error left by the failed number conversion before the real part or the
  // first item is fetched, so a later failure reports only its own cause.
  if (PyComplex_Check(obj)) {
    PyErr_Clear();
    return PyObject_GetAttrString(obj, "real");
  }
  // str and bytes are sequences too, but are refused here so that "12" is never taken as its first
  // character.
  if (PyBytes_Check(obj) || PyUnicode_Check(obj)) return nullptr;
  if (PySequence_Check(obj)) {
    PyErr_Clear();
    return PySequence_GetItem(obj, 0);
  }
  return nullptr;
}

// The element of a one-element array of any rank (numpy deprecates
// converting such arrays directly), else nullptr.
PyObject* single_element(PyObject* obj) {
  if (!PyArray_Check(obj)) return nullptr;
  auto* arr = reinterpret_cast<PyArrayObject*>(obj);
  // A 0-d array is left to the number protocol. Only arrays of rank 1 or more with exactly one
  // element, for example of shape (1,1), yield that element.
  if (PyArray_NDIM(arr) == 0 || PyArray_SIZE(arr) != 1) return nullptr;
  return PyArray_GETITEM(arr, static_cast<const char*>(PyArray_DATA(arr)));
}

}  // namespace

// Order of attempts: an exact int, a one-element array's element, then PyNumber_Long (so 3.9 gives
// 3), then the fallback item converted recursively. For [[7]], the list gives [7], PyNumber_Long
// fails on that, and its first item 7 converts.
bool int_from_py(Int* v, PyObject* obj, const ErrMsg& em) {
  if (PyLong_Check(obj)) return long_to_int(v, obj);
  if (Ref item{single_element(obj)}) return int_from_py(v, item.get(), em);
  if (Ref num{PyNumber_Long(obj)}) return long_to_int(v, num.get());
  if (Ref item{fallback_item(obj)}) {
    if (int_from_py(v, item.get(), em)) return true;
  }
  fail_with(em);
  return false;
}

// A float is read directly; anything else goes through PyNumber_Float, where -1.0 together with a
// pending error means failure. A complex fails there and falls back to its real part, so 2+3j
// gives 2.0.
bool double_from_py(double* v, PyObject* obj, const ErrMsg& em) {
  if (PyFloat_Check(obj)) {
    *v = PyFloat_AS_DOUBLE(obj);
    return true;
  }
  if (Ref item{single_element(obj)}) return double_from_py(v, item.get(), em);
  if (Ref num{PyNumber_Float(obj)}) {
    *v = PyFloat_AsDouble(num.get());
    return !(*v == -1.0 && PyErr_Occurred());
  }
  if (Ref item{fallback_item(obj)}) {
    if (double_from_py(v, item.get(), em)) return true;
  }
  fail_with(em);
  return false;
}

// v receives two doubles: the real part, then the imaginary part.
bool complex_from_py(double* v, PyObject* obj, const ErrMsg& em) {
  if (PyComplex_Check(obj)) {
    Py_complex c = PyComplex_AsCComplex(obj);
    v[0] = c.real;
    v[1] = c.imag;
    return true;
  }
  // numpy scalars and 0-d arrays are cast to complex128 by numpy itself, so a complex64 or an
  // int32 scalar uses numpy's own conversion. The two doubles of the cast's data are the real and
  // imaginary parts.
  if (PyArray_IsScalar(obj, ComplexFloating) || PyArray_CheckScalar(obj)) {
    Ref arr;
    if (PyArray_Check(obj)) {
      arr = Ref(PyArray_Cast(reinterpret_cast<PyArrayObject*>(obj), NPY_CDOUBLE));
    } else {
      arr = Ref(PyArray_FromScalar(obj, PyArray_DescrFromType(NPY_CDOUBLE)));
    }
    if (!arr) {
      fail_with(em);
      return false;
    }
    const auto* z = static_cast<const double*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(arr.get())));
    v[0] = z[0];
    v[1] = z[1];
    return true;
  }
  // Every case from here on has no imaginary part.
  v[1] = 0.0;
  if (PyFloat_Check(obj)) {
    v[0] = PyFloat_AS_DOUBLE(obj);
    return true;
  }
  if (PyLong_Check(obj)) {
    v[0] = PyLong_AsDouble(obj);
    if (v[0] == -1.0 && PyErr_Occurred()) {
      fail_with(em);
      return false;
    }
    return true;
  }
  // A sequence gives its first item recursively, so [1j, 2] gives 1j; str and bytes are refused as
  // in the scalar fallback.
  if (PySequence_Check(obj) && !(PyBytes_Check(obj) || PyUnicode_Check(obj))) {
    if (Ref item{PySequence_GetItem(obj, 0)}) {
      if (complex_from_py(v, item.get(), em)) return true;
    }
  }
  // A plain type mismatch sets no exception by itself, so TypeError supplies the class that
  // fail_with keeps.
  if (!PyErr_Occurred()) PyErr_SetNone(PyExc_TypeError);
  fail_with(em);
  return false;
}

// ---- texts -------------------------------------------------------------------

char* TextBuf::reserve(std::size_t n) {
  // The heap block is replaced only when n exceeds both the 96 inline bytes and the last requested
  // size, so a smaller request reuses the current block. Old contents are not carried over, and n_
  // always records the latest request.
  if (n > sizeof small_ && n > n_) {
    char* p = new char[n];
    if (p_ != small_) delete[] p_;
    p_ = p;
  }
  n_ = n;
  return p_;
}

// src and n describe the input's bytes, and tmp keeps an encoded copy alive until place_text has
// copied from it. None gives an empty input; an ndarray gives its bytes up to the first NUL; an
// ASCII str gives its stored bytes; any other object gives its ASCII bytes, or those of str(obj).
bool text_from_py(TextBuf& buf, long long len, PyObject* obj, const ErrMsg& em) {
  Ref tmp;
  const char* src = "";
  Py_ssize_t n = 0;
  if (obj == Py_None) {
    n = 0;
  } else if (PyArray_Check(obj)) {
    auto* arr = reinterpret_cast<PyArrayObject*>(obj);
    if (!PyArray_ISCONTIGUOUS(arr)) {
      PyErr_SetString(PyExc_ValueError, msg::kNonContiguous);
      fail_with(em);
      return false;
    }
    src = static_cast<const char*>(PyArray_DATA(arr));
    // strnlen is bounded by the array's byte count, so a buffer without a NUL is read only up to
    // its end.
    n = static_cast<Py_ssize_t>(strnlen(src, static_cast<std::size_t>(PyArray_NBYTES(arr))));
  } else if (PyUnicode_Check(obj) && PyUnicode_IS_ASCII(obj)) {
    // An ASCII str holds its bytes already: no encoded copy.
    src = static_cast<const char*>(PyUnicode_DATA(obj));
    n = PyUnicode_GET_LENGTH(obj);
  } else {
    if (PyBytes_Check(obj)) {
      Py_INCREF(obj);
      tmp = Ref(obj);
    } else if (PyUnicode_Check(obj)) {
      tmp = Ref(PyUnicode_AsASCIIString(obj));
    } else if (Ref s{PyObject_Str(obj)}) {
      tmp = Ref(PyUnicode_AsASCIIString(s.get()));
    }
    if (!tmp) {
      fail_with(em);
      return false;
    }
    src = PyBytes_AS_STRING(tmp.get());
    n = PyBytes_GET_SIZE(tmp.get());
  }
  // A len of -1 takes the input's length. A fixed len cuts a longer input (len 3 with "abcde"
  // copies "abc"), and a shorter input is blank-padded up to len.
  if (len == -1) {
    if (n > INT_MAX) {
      PyErr_SetString(PyExc_OverflowError, "object too large for a 32-bit int");
      fail_with(em);
      return false;
    }
    len = n;
  } else if (len < n) {
    n = static_cast<Py_ssize_t>(len);
  }
  // Negative lengths other than -1 are refused here.
  if (len < 0) {
    fail_with(em);
    return false;
  }
  place_text(buf.reserve(static_cast<std::size_t>(len)), static_cast<std::size_t>(len), src, static_cast<std::size_t>(n));
  return true;
}

// A NUL within the first n bytes ends the copy early, and everything from there up to len becomes
// blanks. len must be at least n, or len - copy wraps around.
void place_text(char* dst, std::size_t len, const char* src, std::size_t n) {
  const std::size_t copy = strnlen(src, n);
  copy_bytes(dst, src, copy);
  fill_bytes(dst + copy, ' ', len - copy);
}

// The text is cut at the first NUL within len, then trailing blanks are stripped: "ab  " gives
// b"ab". Leading blanks stay.
PyObject* text_to_py(const char* p, std::size_t len) {
  std::size_t n = strnlen(p, len);
  while (n > 0 && p[n - 1] == ' ') --n;
  return PyBytes_FromStringAndSize(p, static_cast<Py_ssize_t>(n));
}

// ---- arrays ------------------------------------------------------------------

PyArray_Descr* descr_of(int typenum) {
  // A new descriptor is made for strings because its element size is changed to 1.
  if (typenum == NPY_STRING) {
    PyArray_Descr* d = PyArray_DescrNewFromType(NPY_STRING);
    if (d) d->elsize = 1;
    return d;
  }
  // The builtin descriptors live as long as numpy; keep them at hand.
  static PyArray_Descr* const kDouble = PyArray_DescrFromType(NPY_DOUBLE);
  static PyArray_Descr* const kInt = PyArray_DescrFromType(NPY_INT);
  // Py_NewRef gives the caller its own reference, just as PyArray_DescrFromType returns a new one,
  // so callers may release or steal it in either case.
  if (typenum == NPY_DOUBLE && kDouble) return reinterpret_cast<PyArray_Descr*>(Py_NewRef(kDouble));
  if (typenum == NPY_INT && kInt) return reinterpret_cast<PyArray_Descr*>(Py_NewRef(kInt));
  return PyArray_DescrFromType(typenum);
}

namespace {

// The test compares the kind of element, not its size: an int64 array counts as compatible with
// NPY_INT. The item size is checked separately.
bool compatible(PyArrayObject* arr, int typenum) {
  return (PyArray_ISINTEGER(arr) && PyTypeNum_ISINTEGER(typenum)) ||
         (PyArray_ISFLOAT(arr) && PyTypeNum_ISFLOAT(typenum)) ||
         (PyArray_ISCOMPLEX(arr) && PyTypeNum_ISCOMPLEX(typenum)) ||
         (PyArray_ISBOOL(arr) && PyTypeNum_ISBOOL(typenum)) ||
         (PyArray_ISSTRING(arr) && PyTypeNum_ISSTRING(typenum));
}

// Fits the declared extents to an array's shape: free extents (< 0) are taken
// from the array, declared ones must agree wherever the array's extent
// exceeds 1, axes of extent 1 may be added or dropped, and the total size must
// agree.
bool fit_shape(PyArrayObject* arr, int rank, npy_intp* dims, const ErrMsg* em);

// The fitting rules may give a declared extent a smaller value than declared
// (a trailing extent of 1 taken as free), while the routine still reads its
// declared extents: the array must hold at least that many elements.
bool fit_dimensions(PyArrayObject* arr, int rank, npy_intp* dims, const ErrMsg* em) {
  // The declared extents are saved before fit_shape overwrites dims. A zero extent means nothing
  // is read, so the check ends there. Otherwise the product uses declared extents where given and
  // fitted ones where free: declared (3,-1) fitted to (3,2) needs 6 elements. Overflow counts as
  // too many.
  npy_intp declared[NPY_MAXDIMS];
  for (int i = 0; i < rank; ++i) declared[i] = dims[i];
  if (!fit_shape(arr, rank, dims, em)) return false;
  // A 0-d array counts as one element.
  const npy_intp arr_size = PyArray_NDIM(arr) ? PyArray_SIZE(arr) : 1;
  npy_intp need = 1;
  bool too_many = false;
  for (int i = 0; i < rank; ++i) {
    const npy_intp e = declared[i] >= 0 ? declared[i] : dims[i];
    if (e == 0) return true;
    too_many = too_many || __builtin_mul_overflow(need, e, &need);
  }
  if (too_many || need > arr_size) {
    PyErr_Format(PyExc_ValueError, msg::kUnexpectedSize, need, arr_size);
    return false;
  }
  return true;
}

bool fit_shape(PyArrayObject* arr, int rank, npy_intp* dims, const ErrMsg* em) {
  const int nd = PyArray_NDIM(arr);
  const npy_intp arr_size = nd ? PyArray_SIZE(arr) : 1;
  // Fewer array axes than declared: the array's axes match the first declared ones, and the extra
  // declared axes must be 1 or free. The first of them takes the remaining size. For declared
  // (3,-1,-1) against shape (3,), new_size is 3, axis 1 gets 3/3 = 1, and axis 2 is set to 1.
  if (rank > nd) {
    npy_intp new_size = 1;
    int free_axe = -1;
    for (int i = 0; i < nd; ++i) {
      const npy_intp d = PyArray_DIM(arr, i);
      if (dims[i] >= 0) {
        if (d > 1 && dims[i] != d) {
          PyErr_Format(PyExc_ValueError, msg::kFixedDimensionBare, i, dims[i], d);
          return false;
        }
        // Reached only when the axis has extent 1, since a declared 0 against a larger axis has
        // already been refused; the 0 becomes 1.
        if (!dims[i] && d != 0) dims[i] = 1;
      } else {
        // A free extent takes the axis's extent, with an empty axis counted as 1 here.
        dims[i] = d ? d : 1;
      }
      new_size *= dims[i];
    }
    for (int i = nd; i < rank; ++i) {
      if (dims[i] > 1) {
        PyErr_Format(PyExc_ValueError, msg::kUndefinedDimension, i, dims[i]);
        return false;
      } else if (free_axe < 0) {
        free_axe = i;
      } else {
        dims[i] = 1;
      }
    }
    if (free_axe >= 0) {
      // A zero new_size, from a declared 0 on an empty axis, leaves the free axis at 0.
      dims[free_axe] = new_size ? arr_size / new_size : 0;
      new_size *= dims[free_axe];
    }
    if (new_size != arr_size) {
      PyErr_Format(PyExc_ValueError, msg::kUnexpectedSizeFree, new_size, arr_size);
      return false;
    }
    return true;
  }
  // Same rank: each declared extent must equal its axis unless that axis has extent 0 or 1, and
  // free extents are copied from the array. The sizes must then agree, so declared (4,) against
  // shape (1,) passes the axis test but fails on size 4 against 1.
  if (rank == nd) {
    npy_intp new_size = 1;
    for (int i = 0; i < rank; ++i) {
      const npy_intp d = PyArray_DIM(arr, i);
      if (dims[i] >= 0) {
        if (d > 1 && d != dims[i]) {
          // Only this message and the folded one below carry the caller's prefix from em.
          std::string text = em ? em->str() : std::string();
          char tail[96];
          std::snprintf(tail, sizeof tail, msg::kFixedDimension, i, dims[i], d);
          text += tail;
          PyErr_SetString(PyExc_ValueError, text.c_str());
          return false;
        }
        if (!dims[i] && d != 0) dims[i] = 1;
      } else {
        dims[i] = d;
      }
      new_size *= dims[i];
    }
    if (new_size != arr_size) {
      PyErr_Format(PyExc_ValueError, msg::kUnexpectedSize, new_size, arr_size);
      return false;
    }
    return true;
  }
  // The array has more axes than declared: fold them.
  int effrank = 0;
  for (int i = 0; i < nd; ++i)
    if (PyArray_DIM(arr, i) > 1) ++effrank;
  // Only axes of extent above 1 count toward effrank. They may outnumber the declared axes only
  // when the last declared extent is free, because that extent absorbs the surplus.
  if ((rank == 0 || dims[rank - 1] >= 0) && effrank > rank) {
    PyErr_Format(PyExc_ValueError, msg::kTooManyAxes, nd, effrank, rank);
    return false;
  }
  int j = 0;
  for (int i = 0; i < rank; ++i) {
    while (j < nd && PyArray_DIM(arr, j) < 2) ++j;
    // Once the array's axes of extent above 1 run out, the remaining declared axes are matched
    // against extent 1.
    const npy_intp d = j >= nd ? 1 : PyArray_DIM(arr, j++);
    if (dims[i] >= 0) {
      if (d > 1 && d != dims[i]) {
        std::string text = em ? em->str() : std::string();
        char tail[128];
        std::snprintf(tail, sizeof tail, msg::kFixedDimensionFolded, i, dims[i], d, j - 1);
        text += tail;
        PyErr_SetString(PyExc_ValueError, text.c_str());
        return false;
      }
      if (!dims[i] && d != 0) dims[i] = 1;
    } else {
      dims[i] = d;
    }
  }
  // Each array axis beyond the declared rank multiplies the next unused axis of extent above 1
  // into the last extent. Declared (2,-1) against shape (2,3,4) gets 2 and 3 above, then 4 here,
  // giving (2,12) and size 24.
  for (int i = rank; i < nd && rank > 0; ++i) {
    while (j < nd && PyArray_DIM(arr, j) < 2) ++j;
    const npy_intp d = j >= nd ? 1 : PyArray_DIM(arr, j++);
    dims[rank - 1] *= d;
  }
  npy_intp size = 1;
  for (int i = 0; i < rank; ++i) size *= dims[i];
  if (size != arr_size) {
    char text[512];
    int len = std::snprintf(text, sizeof text, msg::kFoldedSize, size, arr_size, rank, effrank, nd);
    // The len limits of 400 and 480 stop the extent lists while room remains in the 512-byte
    // buffer for the text after them.
    for (int i = 0; i < rank && len < 400; ++i) len += std::snprintf(text + len, sizeof text - len, " %zd", dims[i]);
    len += std::snprintf(text + len, sizeof text - len, "%s", msg::kFoldedSizeMiddle);
    for (int i = 0; i < nd && len < 480; ++i)
      len += std::snprintf(text + len, sizeof text - len, " %zd", PyArray_DIM(arr, i));
    std::snprintf(text + len, sizeof text - len, "%s", msg::kFoldedSizeTail);
    PyErr_SetString(PyExc_ValueError, text);
    return false;
  }
  return true;
}

}  // namespace

namespace {

// The declared shape when the array has exactly the declared rank and every
// declared extent: the common case, decided without the general fitting.
bool fits_as_declared(PyArrayObject* arr, int rank, npy_intp* dims) {
  // Free extents (< 0) accept any axis. dims is overwritten only after every axis has matched, so
  // a refusal leaves the declared extents for the general fitting.
  if (PyArray_NDIM(arr) != rank) return false;
  const npy_intp* shape = PyArray_DIMS(arr);
  for (int i = 0; i < rank; ++i)
    if (dims[i] >= 0 && dims[i] != shape[i]) return false;
  for (int i = 0; i < rank; ++i) dims[i] = shape[i];
  return true;
}

// These are the item sizes the library expects. They are compared with the array's own item size
// when its element type differs from the declared one.
int elsize_of(int typenum) {
  switch (typenum) {
    case NPY_DOUBLE: return 8;
    case NPY_INT: return 4;
    case NPY_CDOUBLE: return 16;
    default: return 1;  // one-byte logicals and characters
  }
}

template <class T>
void transpose_copy(T* dst, const T* src, npy_intp rows, npy_intp cols) {
  // src is rows x cols in row order; dst the same matrix in column order.
  // Two rows at a time: each of their columns gives two neighbouring
  // elements of dst.
  npy_intp i = 0;
  // With 3 rows and 2 columns, rows 0 and 1 are done together: src[0][1] goes to dst index 0 + 1*3
  // = 3.
  for (; i + 1 < rows; i += 2) {
    const T* row0 = src + i * cols;
    const T* row1 = row0 + cols;
    for (npy_intp j = 0; j < cols; ++j) {
      dst[i + j * rows] = row0[j];
      dst[i + 1 + j * rows] = row1[j];
    }
  }
  // An odd row count leaves one last row for this loop.
  if (i < rows)
    for (npy_intp j = 0; j < cols; ++j) dst[i + j * rows] = src[i * cols + j];
}

}  // namespace

// Only a C-contiguous 2-D array is handled. Elements are moved as 32- or 64-bit words whatever
// their type, so 16-byte complex and 1-byte elements return false and go to numpy.
bool copy_rows_in_fortran_order(void* dst, PyArrayObject* src) {
  if (!PyArray_IS_C_CONTIGUOUS(src) || PyArray_NDIM(src) != 2) return false;
  const npy_intp rows = PyArray_DIM(src, 0), cols = PyArray_DIM(src, 1);
  switch (PyArray_ITEMSIZE(src)) {
    case 4:
      transpose_copy(static_cast<std::uint32_t*>(dst), static_cast<const std::uint32_t*>(PyArray_DATA(src)), rows,
                     cols);
      return true;
    case 8:
      transpose_copy(static_cast<std::uint64_t*>(dst), static_cast<const std::uint64_t*>(PyArray_DATA(src)), rows,
                     cols);
      return true;
    default:
      return false;
  }
}

// The caller's array is returned with a new reference when it fits and the intent allows it: In
// takes any fitting array, InOverwrite only a writable one, InCopy never. InPlace refuses anything
// else, listing each unmet condition. Otherwise the result is a column-ordered copy with the
// array's own shape.
PyArrayObject* array_from_py(PyObject* obj, int typenum, int rank, npy_intp* dims, ArrIntent intent,
                             const ErrMsg* em) {
  if (PyArray_Check(obj)) {
    auto* arr = reinterpret_cast<PyArrayObject*>(obj);
    // The usual case first: the declared element type and rank, nothing to fold.
    const bool exact = PyArray_DESCR(arr)->type_num == typenum && typenum != NPY_STRING;
    // With the exact type and the declared shape, the general fitting is skipped.
    if (!(exact && fits_as_declared(arr, rank, dims)) && !fit_dimensions(arr, rank, dims, em)) return nullptr;
    // Refused from the shape alone, before any copy: a broadcast view can
    // describe far more elements than it holds.
    for (int i = 0; i < rank; ++i)
      if (!below_index_limit(dims[i])) return nullptr;
    // Under a different declared type the library's item size is compared instead: an int64 array
    // for NPY_INT has 8 bytes against 4 and is copied.
    const int elsize = exact ? static_cast<int>(PyArray_ITEMSIZE(arr)) : elsize_of(typenum);
    // The library reads numbers in the machine's byte order: a swapped array is converted.
    const bool fits = (exact || (PyArray_ITEMSIZE(arr) == elsize && compatible(arr, typenum))) &&
                      PyArray_ISALIGNED(arr) && PyArray_ISNOTSWAPPED(arr) &&
                      (PyArray_IS_F_CONTIGUOUS(arr) || (PyArray_NDIM(arr) <= 1 && PyArray_ISCONTIGUOUS(arr)));
    const bool writable = PyArray_ISWRITEABLE(arr);
    if (fits && (intent == ArrIntent::In || (writable && intent != ArrIntent::InCopy))) {
      Py_INCREF(obj);
      return arr;
    }
    PyArray_Descr* descr = descr_of(typenum);
    if (!descr) return nullptr;
    if (intent == ArrIntent::InPlace) {
      Ref descr_ref(reinterpret_cast<PyObject*>(descr));
      std::string text = msg::kInplaceFailed;
      if (!(PyArray_IS_F_CONTIGUOUS(arr) || (PyArray_NDIM(arr) <= 1 && PyArray_ISCONTIGUOUS(arr))))
        text += msg::kNotFortranContiguous;
      if (!writable) text += msg::kNotWriteable;
      if (PyArray_ITEMSIZE(arr) != elsize) text += msg::wrong_elsize(elsize, static_cast<int>(PyArray_ITEMSIZE(arr)));
      if (!compatible(arr, typenum)) text += msg::not_compatible(PyArray_DESCR(arr)->type, descr->type);
      if (!PyArray_ISALIGNED(arr)) text += msg::not_aligned(elsize > 8 ? 8 : elsize);
      if (!PyArray_ISNOTSWAPPED(arr)) text += msg::kNotNativeOrder;
      PyErr_SetString(PyExc_ValueError, text.c_str());
      return nullptr;
    }
    // The copy (steals the descriptor's reference).
    auto* copy = reinterpret_cast<PyArrayObject*>(PyArray_NewFromDescr(
        &PyArray_Type, descr, PyArray_NDIM(arr), PyArray_DIMS(arr), nullptr, nullptr, 1, nullptr));
    if (!copy) return nullptr;
    // Same-type arrays are copied here; casts, odd strides and byte orders go through numpy.
    if ((exact && copy_in_fortran_order(PyArray_DATA(copy), arr)) || PyArray_CopyInto(copy, arr) == 0) return copy;
    Py_DECREF(copy);
    return nullptr;
  }
  // A non-array cannot be written in place. Other objects go through PyArray_FromAny, which steals
  // the descriptor's reference, with forced casting into a Fortran array; fit_dimensions then
  // checks the resulting shape.
  if (intent == ArrIntent::InPlace) {
    PyErr_Format(PyExc_TypeError, msg::kNotAnArray, Py_TYPE(obj)->tp_name);
    return nullptr;
  }
  PyArray_Descr* descr = descr_of(typenum);
  if (!descr) return nullptr;
  auto* arr = reinterpret_cast<PyArrayObject*>(
      PyArray_FromAny(obj, descr, 0, 0, NPY_ARRAY_FARRAY | NPY_ARRAY_FORCECAST, nullptr));
  if (!arr) return nullptr;
  if (!fit_dimensions(arr, rank, dims, em)) {
    Py_DECREF(arr);
    return nullptr;
  }
  return arr;
}

bool below_index_limit(npy_intp extent) {
  // An extent equal to INT_MAX is refused as well.
  if (extent < kExtentLimit) return true;
  PyErr_SetString(PyExc_ValueError, "array extent out of the 32-bit range");
  return false;
}

PyArrayObject* array_empty(int typenum, int rank, const npy_intp* dims) {
  PyArray_Descr* descr = descr_of(typenum);
  if (!descr) return nullptr;
  return reinterpret_cast<PyArrayObject*>(
      PyArray_NewFromDescr(&PyArray_Type, descr, rank, dims, nullptr, nullptr, 1, nullptr));
}

PyArrayObject* array_zeros(int typenum, int rank, const npy_intp* dims) {
  // All-zero bytes are zero for every element type of the library; numpy's
  // PyArray_Zeros would look up a fill loop for the type on every call.
  PyArrayObject* arr = array_empty(typenum, rank, dims);
  if (arr) fill_bytes(PyArray_DATA(arr), 0, byte_count(arr));
  return arr;
}

void fail_undefined_dims(int rank, const npy_intp* dims) {
  std::string text = msg::kUndefinedDims;
  // Each extent is followed by a comma: extents 3 and -1 give "3,-1,)" after the prefix.
  for (int i = 0; i < rank; ++i) text += std::to_string(dims[i]) + ",";
  text += ")";
  PyErr_SetString(PyExc_ValueError, text.c_str());
}

bool write_first_element(PyObject* target, PyObject* value) {
  // Non-arrays and empty arrays are left alone and count as success. Otherwise numpy converts
  // value to the element type of the first element.
  if (!PyArray_Check(target)) return true;
  auto* arr = reinterpret_cast<PyArrayObject*>(target);
  if (PyArray_SIZE(arr) < 1) return true;
  return PyArray_SETITEM(arr, static_cast<char*>(PyArray_DATA(arr)), value) == 0;
}

}  // namespace qw::py
