// Conversions of Python values to the library's scalars, texts and arrays,
// with the messages of the calling convention. Each function returns false
// (or nullptr) with an exception set on failure.
#pragma once

#include <climits>
#include <string>

#include "core/byte_copy.hpp"
#include "core/native.hpp"
#include "python/pyutil.hpp"

namespace qw::py {

// A message built only when it is needed.
struct ErrMsg {
  virtual ~ErrMsg() = default;
  virtual std::string str() const = 0;
};

// Sets the message on the pending exception's class, or on the module's error
// class when none is pending.
void fail_with(const ErrMsg& em);

bool int_from_py(Int* v, PyObject* obj, const ErrMsg& em);
bool double_from_py(double* v, PyObject* obj, const ErrMsg& em);
bool complex_from_py(double* v, PyObject* obj, const ErrMsg& em);

// A text buffer with room for short texts inside.
class TextBuf {
 public:
  TextBuf() = default;
  TextBuf(const TextBuf&) = delete;
  TextBuf& operator=(const TextBuf&) = delete;
  ~TextBuf() { if (p_ != small_) delete[] p_; }
  char* reserve(std::size_t n);   // throws std::bad_alloc
  char* data() const { return p_; }
  std::size_t size() const { return n_; }

 private:
  char* p_ = small_;
  std::size_t n_ = 0;
  char small_[96];  // not zeroed: only the first n_ bytes are ever read
};

// Converts to a blank-padded text of length `len` (-1: the input's length).
bool text_from_py(TextBuf& buf, long long len, PyObject* obj, const ErrMsg& em);
// The first n characters of src (up to a NUL), blank-padded to len >= n.
void place_text(char* dst, std::size_t len, const char* src, std::size_t n);
// bytes of a text result: trailing blanks removed, cut at the first NUL.
PyObject* text_to_py(const char* p, std::size_t len);

enum class ArrIntent : std::uint8_t {
  In,           // read-only use: the caller's array when it fits, else a copy
  InCopy,       // always a fresh copy (in/out returned without overwrite)
  InOverwrite,  // the caller's writable array when it fits, else a copy
  InPlace,      // only a fitting writable ndarray is accepted
};

PyArray_Descr* descr_of(int typenum);  // new reference

// The bytes of an array's elements (numpy's PyArray_NBYTES without a call
// through its function table).
inline std::size_t byte_count(const PyArrayObject* arr) {
  auto bytes = static_cast<std::size_t>(PyArray_ITEMSIZE(arr));
  for (int k = 0; k < PyArray_NDIM(arr); ++k) bytes *= static_cast<std::size_t>(PyArray_DIM(arr, k));
  return bytes;
}
// The transposing copy of copy_in_fortran_order: a matrix in row order,
// elements of 4 or 8 bytes; false, with nothing copied, for anything else.
bool copy_rows_in_fortran_order(void* dst, PyArrayObject* src);
// Copies the elements of an aligned array in the machine's byte order to
// `dst` in column-major order without numpy's general assignment: a block
// copy from column order (inline: the usual case of a call), a transposing
// loop from row order. False, with nothing copied, when neither applies.
inline bool copy_in_fortran_order(void* dst, PyArrayObject* src) {
  const int flags = PyArray_FLAGS(src);
  if (!(flags & NPY_ARRAY_ALIGNED) || !PyArray_ISNOTSWAPPED(src)) return false;
  if (!(flags & NPY_ARRAY_F_CONTIGUOUS)) return copy_rows_in_fortran_order(dst, src);
  copy_bytes(dst, PyArray_DATA(src), byte_count(src));
  return true;
}

// Converts `obj` to an array of the element type and rank; `dims` holds the
// declared extents (-1 for free ones) and receives the fitted extents.
// `em` prefixes the same-rank shape message (nullptr for none). New reference.
PyArrayObject* array_from_py(PyObject* obj, int typenum, int rank, npy_intp* dims, ArrIntent intent,
                             const ErrMsg* em);
// The library counts array indices in 32 bits up to and including an extent,
// so every extent must stay below the largest 32-bit value.
inline constexpr npy_intp kExtentLimit = INT_MAX;
// False, with ValueError set, for an extent at or beyond that limit.
bool below_index_limit(npy_intp extent);

// A Fortran-ordered array with the given extents, its elements not yet
// written. New reference.
PyArrayObject* array_empty(int typenum, int rank, const npy_intp* dims);
// The same, zero-filled (hidden outputs, left-out optional arrays).
PyArrayObject* array_zeros(int typenum, int rank, const npy_intp* dims);
// The message for a hidden/optional array with a negative extent.
void fail_undefined_dims(int rank, const npy_intp* dims);

// Writes a value into the first element of a numpy array (in/out scalars).
bool write_first_element(PyObject* target, PyObject* value);

}  // namespace qw::py
