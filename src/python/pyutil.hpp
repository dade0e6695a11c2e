// CPython and numpy headers for the module's own translation units, and a
// small owning reference.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#define PY_ARRAY_UNIQUE_SYMBOL qwelta_ARRAY_API
#ifndef QW_IMPORT_NUMPY
#define NO_IMPORT_ARRAY
#endif
#include <numpy/arrayobject.h>

#include <cstddef>
#include <utility>

namespace qw::py {

// An owned (new) reference, released at the end of its scope.
class Ref {
 public:
  Ref() = default;
  explicit Ref(PyObject* o) : o_(o) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& r) noexcept : o_(std::exchange(r.o_, nullptr)) {}
  Ref& operator=(Ref&& r) noexcept {
    if (this != &r) {
      Py_XDECREF(o_);
      o_ = std::exchange(r.o_, nullptr);
    }
    return *this;
  }
  ~Ref() { Py_XDECREF(o_); }
  PyObject* get() const { return o_; }
  PyObject* release() { return std::exchange(o_, nullptr); }
  explicit operator bool() const { return o_ != nullptr; }

 private:
  PyObject* o_ = nullptr;
};

// Per-call storage: inline for the usual handful of items, on the heap for
// long argument lists.
template <class T, int N>
class SmallArray {
 public:
  explicit SmallArray(std::size_t n) : p_(n <= N ? inline_ : new T[n]) {}
  ~SmallArray() {
    if (p_ != inline_) delete[] p_;
  }
  SmallArray(const SmallArray&) = delete;
  SmallArray& operator=(const SmallArray&) = delete;
  T& operator[](std::size_t k) { return p_[k]; }
  T* data() { return p_; }

 private:
  T inline_[N];
  T* p_;
};

// The module's error class, created at import.
extern PyObject* g_error;

}  // namespace qw::py
