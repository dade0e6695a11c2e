// The generic body of every trampoline.
#include "python/callbacks.hpp"

#include <cstring>
#include <string>

#include "core/abort.hpp"
#include "core/byte_copy.hpp"
#include "core/error_record.hpp"
#include "python/convert.hpp"
#include "python/messages.hpp"
#include "python/nesting.hpp"
#include "python/routine.hpp"

namespace qw::py {

namespace {

// Reads the procedure's own arguments for its extent expressions.
class NativeEnv final : public Expr::Env {
 public:
  NativeEnv(const Routine& r, void* const* av, const TextLen* lens) : r_(r), av_(av), lens_(lens) {}
  Value arg(int i) const override {
    const Arg& a = r_.args[i];
    const void* p = av_[a.native];
    switch (a.kind) {
      case Kind::Int: return Value::integer(*static_cast<const Int*>(p));
      case Kind::Real: return Value::real(*static_cast<const Real*>(p));
      case Kind::Logical: return Value::integer(*static_cast<const Logical*>(p) != 0);
      case Kind::Text: return Value::integer(static_cast<long long>(lens_[a.len_index]));
      default: return Value::integer(0);
    }
  }
  long long shape(int i, int axis) const override { return extents(i)[axis]; }
  long long size(int i) const override {
    const Arg& a = r_.args[i];
    long long n = 1;
    for (int k = 0; k < a.rank; ++k) n *= extents(i)[k];
    return n;
  }
  long long len(int i) const override { return size(i); }

  // Extents of an array argument at this call (never below 0).
  std::array<long long, kMaxRank> extents(int i) const {
    std::array<long long, kMaxRank> e{};
    const Arg& a = r_.args[i];
    for (int k = 0; k < a.rank; ++k) {
      const Value v = a.extents[k].expr.eval(*this);
      const long long x = v.isint ? v.i : static_cast<long long>(v.d);
      e[k] = x > 0 && !v.overflow ? x : 0;
    }
    return e;
  }

 private:
  const Routine& r_;
  void* const* av_;
  const TextLen* lens_;
};

// Every failure of a call-back ends here: it unwinds the library routine to
// the engine, which raises the pending exception.
[[noreturn]] void fail_callback(const char* trampoline) {
  PySys_WriteStderr(msg::kCallbackFailed, trampoline);
  throw HostException();
}

std::size_t elem_size(const Arg& a) {
  switch (a.elem) {
    case 'd': return sizeof(Real);
    case 'D': return sizeof(Complex);
    case 'b': case 'c': return 1;
    default: return sizeof(Int);
  }
}

// The size in bytes of the library's array of argument `a` with extents `e`.
std::size_t native_bytes(const Arg& a, const std::array<long long, kMaxRank>& e) {
  std::size_t count = 1;
  for (int k = 0; k < a.rank; ++k) count *= static_cast<std::size_t>(e[k]);
  return count * elem_size(a);
}

// A Python object for one argument: copies of the library's values.
PyObject* present(const Arg& a, void* p, const NativeEnv& env, int index, const TextLen* lens) {
  switch (a.kind) {
    case Kind::Int:
    case Kind::Real:
    case Kind::Complex:
    case Kind::Logical:
      if (a.intent == Intent::InPlace || a.intent == Intent::InOut) {
        PyObject* arr = reinterpret_cast<PyObject*>(array_zeros(a.typenum, 0, nullptr));
        if (arr) copy_bytes(PyArray_DATA(reinterpret_cast<PyArrayObject*>(arr)), p, elem_size(a));
        return arr;
      }
      switch (a.kind) {
        case Kind::Int: return PyLong_FromLong(*static_cast<Int*>(p));
        case Kind::Real: return PyFloat_FromDouble(*static_cast<Real*>(p));
        case Kind::Complex: {
          auto* z = static_cast<Complex*>(p);
          return PyComplex_FromDoubles(z->real(), z->imag());
        }
        default: return PyLong_FromLong(*static_cast<Logical*>(p) != 0);
      }
    case Kind::Text:
      return PyUnicode_DecodeLatin1(static_cast<const char*>(p), static_cast<Py_ssize_t>(lens[a.len_index]),
                                    nullptr);
    case Kind::Array: {
      const auto e = env.extents(index);
      npy_intp dims[kMaxRank];
      for (int k = 0; k < a.rank; ++k) dims[k] = static_cast<npy_intp>(e[k]);
      auto* arr = array_zeros(a.typenum, a.rank, dims);
      if (!arr) return nullptr;
      copy_bytes(PyArray_DATA(arr), p, static_cast<std::size_t>(PyArray_NBYTES(arr)));  // made with those extents
      if (a.intent == Intent::In) PyArray_CLEARFLAGS(arr, NPY_ARRAY_WRITEABLE);
      return reinterpret_cast<PyObject*>(arr);
    }
    default:
      Py_RETURN_NONE;
  }
}

// Copies what the callable wrote into an in/out copy back to the library:
// exactly the library's buffer, never more. A copy the callable resized is
// refused, since the library's buffer cannot follow.
void copy_back(const Arg& a, void* p, PyObject* obj, const NativeEnv& env, int index, const char* trampoline) {
  if (a.intent != Intent::InPlace && a.intent != Intent::InOut) return;
  if (a.kind == Kind::Text || a.kind == Kind::Proc || !PyArray_Check(obj)) return;
  auto* arr = reinterpret_cast<PyArrayObject*>(obj);
  const std::size_t want = a.kind == Kind::Array ? native_bytes(a, env.extents(index)) : elem_size(a);
  const auto got = static_cast<std::size_t>(PyArray_NBYTES(arr));
  if (got != want) {
    PyErr_Format(g_error, "Call-back %s failed: its argument %s holds %zu bytes instead of %zu.", trampoline,
                 a.name.c_str(), got, want);
    fail_callback(trampoline);
  }
  copy_bytes(p, PyArray_DATA(arr), want);
}

struct DoubleMsg final : ErrMsg {
  const Arg& a;
  const char* trampoline;
  DoubleMsg(const Arg& aa, const char* t) : a(aa), trampoline(t) {}
  std::string str() const override { return msg::result_failed("double", a.name, trampoline); }
};
struct IntMsg final : ErrMsg {
  const Arg& a;
  const char* trampoline;
  IntMsg(const Arg& aa, const char* t) : a(aa), trampoline(t) {}
  std::string str() const override { return msg::result_failed("int", a.name, trampoline); }
};

// Stores item `value` of the callable's result into the library's argument.
bool store_result(const Arg& a, void* p, PyObject* value, const NativeEnv& env, int index, const char* trampoline) {
  switch (a.kind) {
    case Kind::Real: return double_from_py(static_cast<Real*>(p), value, DoubleMsg(a, trampoline));
    case Kind::Int: return int_from_py(static_cast<Int*>(p), value, IntMsg(a, trampoline));
    case Kind::Complex: return complex_from_py(static_cast<Real*>(p), value, DoubleMsg(a, trampoline));
    case Kind::Array: {
      const auto e = env.extents(index);
      npy_intp dims[kMaxRank];
      for (int k = 0; k < a.rank; ++k) dims[k] = static_cast<npy_intp>(e[k]);
      Ref arr(reinterpret_cast<PyObject*>(array_from_py(value, a.typenum, a.rank, dims, ArrIntent::In, nullptr)));
      const std::size_t want = native_bytes(a, e);
      if (arr) {
        // The fitting rules let one value stand for an empty array; the
        // library's buffer takes exactly its own size.
        auto* got = reinterpret_cast<PyArrayObject*>(arr.get());
        if (static_cast<std::size_t>(PyArray_NBYTES(got)) == want) {
          copy_bytes(p, PyArray_DATA(got), want);
          return true;
        }
        PyErr_Format(PyExc_ValueError, msg::kResultSize, want / elem_size(a), PyArray_SIZE(got));
      }
      PySys_WriteStderr(msg::kResultArrayFailed);
      return false;
    }
    default: return true;
  }
}

}  // namespace

void invoke_callback(CallbackContext* ctx, const char* trampoline, void* const* av, const TextLen* lens) {
  if (!ctx) {
    // Only native code calling a trampoline outside a routine call gets here.
    if (!PyErr_Occurred()) PyErr_SetString(g_error, msg::kNoContext);
    fail_callback(trampoline);
  }
  const Routine& spec = *ctx->spec;
  const NativeEnv env(spec, av, lens);
  SmallArray<PyObject*, 48> stack_store(static_cast<std::size_t>(ctx->nofargs + ctx->nextra) + 1);
  PyObject** stack = stack_store.data();
  int n = 0;
  struct Release {
    PyObject** objs;
    int& count;
    ~Release() {
      for (int k = 0; k < count; ++k) Py_XDECREF(objs[k]);
    }
  } release{stack, n};

  int presented = 0;
  for (const Slot& s : spec.slots) {
    if (s.use != Slot::Use::Arg || presented >= ctx->nofargs) break;
    const Arg& a = spec.args[s.arg];
    PyObject* o = present(a, av[a.native], env, s.arg, lens);
    if (!o) fail_callback(trampoline);
    stack[n++] = o;
    ++presented;
  }
  auto* extra = static_cast<PyObject*>(ctx->extra);
  for (int k = 0; k < ctx->nextra; ++k) stack[n++] = Py_NewRef(PyTuple_GET_ITEM(extra, k));

  Ref ret;
  {
    const NestingLevel level;
    if (!level.entered()) fail_callback(trampoline);
    // The routines the callable calls name their own records; the routine
    // that called back names, on its return, a record written before the
    // call-back or during it.
    const bool pending = record_pending();
    const unsigned long long written = records_written();
    set_record_pending(false);
    ret = Ref(PyObject_Vectorcall(static_cast<PyObject*>(ctx->callable), stack, static_cast<std::size_t>(n), nullptr));
    set_record_pending(pending || records_written() != written);
  }
  if (!ret) {
    PySys_WriteStderr(msg::kCallableFailed);
    fail_callback(trampoline);
  }
  presented = 0;
  for (const Slot& s : spec.slots) {
    if (s.use != Slot::Use::Arg || presented >= ctx->nofargs) break;
    const Arg& a = spec.args[s.arg];
    copy_back(a, av[a.native], stack[presented++], env, s.arg, trampoline);
  }
  if (spec.results.empty()) return;
  Ref items;
  if (ret.get() == Py_None) {
    items = Ref(PyTuple_New(0));
  } else if (PyTuple_Check(ret.get())) {
    items = Ref(Py_NewRef(ret.get()));
  } else {
    items = Ref(PyTuple_Pack(1, ret.get()));
  }
  if (!items) fail_callback(trampoline);
  const Py_ssize_t count = PyTuple_GET_SIZE(items.get());
  if (count < spec.required_results) {
    // A value the library reads after the call (a function value, a
    // derivative) that was not delivered: as a value of the wrong type.
    const Arg& a = spec.args[spec.results[static_cast<std::size_t>(count)]];
    if (a.kind == Kind::Int) fail_with(IntMsg(a, trampoline));
    else fail_with(DoubleMsg(a, trampoline));
    fail_callback(trampoline);
  }
  for (std::size_t k = 0; k < spec.results.size() && static_cast<Py_ssize_t>(k) < count; ++k) {
    const int i = spec.results[k];
    const Arg& a = spec.args[i];
    if (!store_result(a, av[a.native], PyTuple_GET_ITEM(items.get(), static_cast<Py_ssize_t>(k)), env, i,
                      trampoline))
      fail_callback(trampoline);
  }
}

}  // namespace qw::py
