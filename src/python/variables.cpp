// Shared variables as attributes: 0-d views of scalars and texts, arrays over
// the storage of allocatable arrays, and assignment into that storage.
#include <cstring>
#include <new>

#include "core/byte_copy.hpp"
#include "python/convert.hpp"
#include "python/fortran_object.hpp"

namespace qw::py {

namespace {

// Type letter 'd' maps to NPY_DOUBLE and 'i' to NPY_INT. Every other letter maps to NPY_STRING, a
// fixed-length byte string whose item size is the declared length.
int typenum_of(const VarDef& v) { return v.type == 'd' ? NPY_DOUBLE : v.type == 'i' ? NPY_INT : NPY_STRING; }

// Capsule destructor. It runs when the last array based on the capsule goes away and hands back
// the lend taken in read_array. The capsule name must match the one given to PyCapsule_New.
void release_block(PyObject* capsule) {
  static_cast<StorageBlock*>(PyCapsule_GetPointer(capsule, "qwelta.storage"))->give_back();
}

// Keeps whether storage now exists, and the extents that resize left in `ext`, one per dimension
// of the array's rank.
void record(NsEntry& e, const Int* ext) {
  const AllocatableBase& a = *e.var->array;
  e.recorded_storage = a.allocated();
  for (int k = 0; k < a.rank(); ++k) e.recorded[k] = ext[k];
}

}  // namespace

// A 0-d view straight over the variable's memory, with no base object. Writes through a writable
// view change the variable itself. An item size of 0 lets numpy take the size from the numeric
// type.
PyObject* make_scalar_view(const VarDef& v) {
  const int typenum = typenum_of(v);
  const int itemsize = v.type == 'S' ? v.length : 0;
  // numpy's constructor takes a mutable pointer: a constant's view is made
  // read-only before anyone sees it, and assignment refuses it.
  void* data = v.readonly() ? const_cast<void*>(v.constant) : v.scalar;
  PyObject* view = PyArray_New(&PyArray_Type, 0, nullptr, typenum, nullptr, data, itemsize, NPY_ARRAY_FARRAY, nullptr);
  if (view && v.readonly()) PyArray_CLEARFLAGS(reinterpret_cast<PyArrayObject*>(view), NPY_ARRAY_WRITEABLE);
  return view;
}

// Gives None when the array is unallocated. Otherwise it gives a Fortran-order array over the live
// storage, not a copy. The extents are recorded in both cases.
PyObject* read_array(NsEntry& e) {
  AllocatableBase& a = *e.var->array;
  Int req[AllocatableBase::kMaxRank];
  for (int k = 0; k < a.rank(); ++k) req[k] = -1;
  a.resize(req);  // no request: reports the current extents only
  record(e, req);
  if (!a.allocated()) Py_RETURN_NONE;
  npy_intp dims[AllocatableBase::kMaxRank];
  for (int k = 0; k < a.rank(); ++k) dims[k] = a.extent(k);
  // The array keeps the storage alive: its base holds a reference.
  StorageBlock* block = a.block();
  Ref base(PyCapsule_New(block, "qwelta.storage", release_block));
  if (!base) return nullptr;
  // Lent only once the capsule exists. If PyArray_New fails, dropping `base` runs release_block,
  // which balances this lend.
  block->lend();
  Ref arr(PyArray_New(&PyArray_Type, a.rank(), dims, typenum_of(*e.var), nullptr, a.raw(), 0, NPY_ARRAY_FARRAY,
                      nullptr));
  if (!arr) return nullptr;
  // PyArray_SetBaseObject steals the capsule reference even when it fails, so ownership is
  // released before the call.
  if (PyArray_SetBaseObject(reinterpret_cast<PyArrayObject*>(arr.get()), base.release()) < 0) return nullptr;
  return arr.release();
}

namespace {

// None frees the array: it asks for zero extents and records -1 for every dimension.
int assign_array(NsEntry& e, PyObject* value) {
  AllocatableBase& a = *e.var->array;
  const int rank = a.rank();
  Int req[AllocatableBase::kMaxRank];
  if (value == Py_None) {
    for (int k = 0; k < rank; ++k) req[k] = 0;
    a.resize(req);
    for (int k = 0; k < rank; ++k) e.recorded[k] = -1;
    e.recorded_storage = a.allocated();
    return 0;
  }
  npy_intp dims[NPY_MAXDIMS];
  // An extent of -1 accepts any size. array_from_py writes the extents it found back into `dims`.
  for (int k = 0; k < rank; ++k) dims[k] = -1;
  Ref conv(reinterpret_cast<PyObject*>(array_from_py(value, typenum_of(*e.var), rank, dims, ArrIntent::In, nullptr)));
  if (!conv) return -1;
  for (int k = 0; k < rank; ++k) {
    // An extent beyond what Int holds stops the assignment before any resizing.
    if (!below_index_limit(dims[k])) return -1;
    req[k] = static_cast<Int>(dims[k]);
  }
  try {
    a.resize(req);
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
    return -1;
  }
  record(e, req);
  // A request with a zero extent can leave no storage, and then there is nothing to copy.
  if (!a.allocated()) return 0;
  auto* src = reinterpret_cast<PyArrayObject*>(conv.get());
  // Copies no more than either side holds. For example, storage of 3 x 2 doubles is 48 bytes, and
  // a 48-byte source copies all 48.
  const std::size_t bytes = std::min<std::size_t>(a.size() * static_cast<std::size_t>(a.elsize()),
                                                  static_cast<std::size_t>(PyArray_NBYTES(src)));
  copy_bytes(a.raw(), PyArray_DATA(src), bytes);
  a.block()->touch();
  return 0;
}

// Converts the value to a 0-d array of the variable's type. It then copies 8 bytes for 'd' and
// sizeof(Int) bytes otherwise. A read-only constant is refused before any conversion.
int assign_scalar(NsEntry& e, PyObject* value) {
  const VarDef& v = *e.var;
  if (v.readonly()) {
    PyErr_Format(PyExc_AttributeError, "the kind constant '%s' is read-only", v.name);
    return -1;
  }
  npy_intp dims[1] = {-1};
  Ref conv(reinterpret_cast<PyObject*>(array_from_py(value, typenum_of(v), 0, dims, ArrIntent::In, nullptr)));
  if (!conv) return -1;
  auto* arr = reinterpret_cast<PyArrayObject*>(conv.get());
  std::memcpy(v.scalar, PyArray_DATA(arr), v.type == 'd' ? sizeof(double) : sizeof(Int));
  return 0;
}

// Texts: the new text replaces the whole variable; the rest is cleared with
// NUL bytes, and a longer text is cut to the declared length.
int assign_text(NsEntry& e, PyObject* value) {
  const VarDef& v = *e.var;
  Ref bytes;
  // Bytes are taken as they are. A str must be pure ASCII, or the conversion fails and the
  // assignment returns -1.
  if (PyBytes_Check(value)) {
    bytes = Ref(Py_NewRef(value));
  } else if (PyUnicode_Check(value)) {
    bytes = Ref(PyUnicode_AsASCIIString(value));
  } else if (PyArray_Check(value) && PyArray_ISSTRING(reinterpret_cast<PyArrayObject*>(value))) {
    auto* arr = reinterpret_cast<PyArrayObject*>(value);
    Ref contiguous(reinterpret_cast<PyObject*>(PyArray_GETCONTIGUOUS(arr)));
    if (!contiguous) return -1;
    auto* c = reinterpret_cast<PyArrayObject*>(contiguous.get());
    const char* p = static_cast<const char*>(PyArray_DATA(c));
    bytes = Ref(PyBytes_FromStringAndSize(p, static_cast<Py_ssize_t>(strnlen(p, PyArray_NBYTES(c)))));
  } else if (Ref s{PyObject_Str(value)}) {
    bytes = Ref(PyUnicode_AsASCIIString(s.get()));
  }
  if (!bytes) return -1;
  char* dst = static_cast<char*>(v.scalar);
  // Example: with a declared length of 4, "hello" gives n = 4 and stores "hell".
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(v.length),
                                              static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.get())));
  fill_bytes(dst, 0, static_cast<std::size_t>(v.length));
  copy_bytes(dst, PyBytes_AS_STRING(bytes.get()), n);
  return 0;
}

}  // namespace

// Arrays are checked first, so an array of any type goes to assign_array. After that, texts are
// checked, and the rest are numeric scalars.
int assign_variable(NsEntry& e, PyObject* value) {
  if (e.var->array) return assign_array(e, value);
  if (e.var->type == 'S') return assign_text(e, value);
  return assign_scalar(e, value);
}

}  // namespace qw::py
