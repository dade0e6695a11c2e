// The generic routine wrapper. Every routine call runs these steps over the
// routine's parsed description: parse the Python arguments, convert them in
// dependency order, default and check the dimension arguments and extents,
// create the hidden outputs, call the native entry, write back in/out scalars
// and build the results.
#include "python/engine.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "core/abort.hpp"
#include "core/byte_copy.hpp"
#include "python/callbacks.hpp"
#include "python/convert.hpp"
#include "python/exact_step.hpp"
#include "python/messages.hpp"
#include "python/native_call.hpp"
#include "python/plain_call.hpp"

namespace qw::py {

std::string ordinal(const Arg& a) { return a.req ? msg::ordinal(a.req, "argument") : msg::ordinal(a.opt, "keyword"); }

namespace {

// The per-call state of one argument: plain data, set as the call goes (a
// scalar's value by its conversion, which starts a produced or left-out one at
// 0; what was given by the binding of the call's arguments; an array's
// reference, extents and overwrite flag when the state is made). Only array,
// text and procedure arguments get their extents, a text buffer or a
// call-back context. Kept small: a call-back that calls its routine again
// nests all of it on the C stack.
struct ArgState {
  ScalarValue v;
  PyObject* given;                  // borrowed; nullptr when left out
  PyArrayObject* arr;               // owned
  union {
    TextBuf* text;                  // texts
    CallbackContext* ctx;           // procedures: a callable's context, or a capsule's entry
  };
  int overwrite;
};
static_assert(std::is_trivially_default_constructible_v<ArgState> && std::is_trivially_destructible_v<ArgState>);
// Contexts live in the call's own memory and are never destroyed.
static_assert(std::is_trivially_destructible_v<CallbackContext>);

// The argument states of one call: inline for the usual lists (the material
// points' 37 arguments included), on the heap for longer ones.
class CallState {
 public:
  // Throws std::bad_alloc (with nothing left allocated) for a list too long
  // for its memory.
  explicit CallState(const Routine& r) : r_(r) {
    try {
      place(r);
    } catch (...) {
      release();
      throw;
    }
  }
  ~CallState() {
    for (int k : r_.array_args) Py_XDECREF(st_[k].arr);  // only arrays hold one
    for (int k : r_.text_args) st_[k].text->~TextBuf();
    release();
  }
  CallState(const CallState&) = delete;
  CallState& operator=(const CallState&) = delete;
  ArgState& operator[](int k) { return st_[k]; }
  // What the exact-type steps use (exact_step.hpp).
  ScalarValue& value(int k) { return st_[k].v; }
  void hold(int k, PyArrayObject* a) { st_[k].arr = a; }
  int overwrite(int k) const { return st_[k].overwrite; }
  // Its length goes to the native entry with the others (place_more).
  char* text(int k, int, std::size_t len) { return st_[k].text->reserve(len); }
  // The extents of an array argument (those of all arrays lie one after the
  // other; `at` is where the argument's begin), and the same as native integers.
  npy_intp* dims(int at) { return dims_ + at; }
  Int* assumed(int at) { return assumed_ + at; }
  // Every argument left out, before the arguments given are bound.
  void leave_all_out() {
    for (std::size_t k = 0; k < r_.args.size(); ++k) st_[k].given = nullptr;
  }

  // Memory for the call's own copies of inputs (16-byte aligned): inside the
  // state for small ones. Throws std::bad_alloc.
  void* scratch(std::size_t bytes) {
    if (void* p = arena_.take(bytes)) return p;
    return heap_block(bytes);
  }

 private:
  static constexpr std::size_t kArgs = 40, kExtents = 48;

  // The states, extents, text buffers and contexts of the call.
  void place(const Routine& r) {
    const auto n = static_cast<std::size_t>(r.args.size()), extents = static_cast<std::size_t>(r.array_extents);
    st_ = n <= kArgs ? states_ : static_cast<ArgState*>(heap_block(n * sizeof(ArgState)));
    dims_ = extents <= kExtents ? inline_dims_ : static_cast<npy_intp*>(heap_block(extents * sizeof(npy_intp)));
    assumed_ = extents <= kExtents ? inline_assumed_ : static_cast<Int*>(heap_block(extents * sizeof(Int)));
    // Text buffers and call-back contexts in the call's own memory.
    for (int k : r.text_args) st_[k].text = new (scratch(sizeof(TextBuf))) TextBuf;
    for (int k : r.proc_args) st_[k].ctx = new (scratch(sizeof(CallbackContext))) CallbackContext;
    for (int k : r.array_args) {
      st_[k].arr = nullptr;
      st_[k].overwrite = 0;
    }
  }

  void release() {
    while (heap_) {
      void* next = *static_cast<void**>(heap_);
      ::operator delete(heap_);
      heap_ = next;
    }
  }

  // A block on the heap, chained to the others and released with the state.
  void* heap_block(std::size_t bytes) {
    auto* block = static_cast<unsigned char*>(::operator new(bytes + 16));
    *reinterpret_cast<void**>(block) = heap_;
    heap_ = block;
    return block + 16;
  }

  const Routine& r_;
  void* heap_ = nullptr;    // the blocks on the heap
  ArgState* st_;
  npy_intp* dims_;
  Int* assumed_;
  ArgState states_[kArgs];  // trivially constructible: left as they are until used
  npy_intp inline_dims_[kExtents];
  Int inline_assumed_[kExtents];
  CallArena<1152> arena_;  // a few texts, two contexts and two 6x6 real matrices
};

class CallEnv final : public Expr::Env {
 public:
  CallEnv(const Routine& r, CallState& s) : r_(r), s_(s) {}
  Value arg(int i) const override {
    const Arg& a = r_.args[i];
    ArgState& s = s_[i];
    switch (a.kind) {
      case Kind::Int: return Value::integer(s.v.i);
      case Kind::Logical: return Value::integer(s.v.b != 0);
      case Kind::Real: return Value::real(s.v.d);
      case Kind::Complex: return Value::real(s.v.z[0]);
      case Kind::Text: return Value::integer(static_cast<long long>(s.text->size()));
      default: return Value::integer(size(i));
    }
  }
  long long shape(int i, int axis) const override {
    const Arg& a = r_.args[i];
    if (a.kind == Kind::Array) return axis < a.rank ? s_.dims(a.extent_at)[axis] : 1;
    if (a.kind == Kind::Text) return static_cast<long long>(s_[i].text->size());
    return 1;
  }
  long long size(int i) const override {
    const Arg& a = r_.args[i];
    if (a.kind == Kind::Text) return static_cast<long long>(s_[i].text->size());
    if (a.kind != Kind::Array) return 1;
    long long n = 1;
    for (int k = 0; k < a.rank; ++k) n *= s_.dims(a.extent_at)[k];
    return n;
  }
  long long len(int i) const override { return size(i); }

 private:
  const Routine& r_;
  CallState& s_;
};

// Messages that name an argument of the routine.
struct ScalarMsg final : ErrMsg {
  const Routine& r;
  const Arg& a;
  const char* type;
  ScalarMsg(const Routine& rr, const Arg& aa, const char* t) : r(rr), a(aa), type(t) {}
  std::string str() const override {
    return msg::scalar_failed(r.qualname, ordinal(a), a.name, type);
  }
};
struct TextMsg final : ErrMsg {
  const Routine& r;
  const Arg& a;
  TextMsg(const Routine& rr, const Arg& aa) : r(rr), a(aa) {}
  std::string str() const override {
    return msg::text_failed(r.qualname, ordinal(a), a.name);
  }
};
struct ArrayMsg final : ErrMsg {
  const Routine& r;
  const Arg& a;
  ArrayMsg(const Routine& rr, const Arg& aa) : r(rr), a(aa) {}
  std::string str() const override {
    std::string who = a.is_python_arg() ? "the " + ordinal(a) + " `" + a.name + "`" : "the hidden `" + a.name + "`";
    return msg::array_failed(r.qualname, who);
  }
};

// Raises the module's error class; returns false.
bool fail_module_error(const std::string& text) {
  PyErr_SetString(g_error, text.c_str());
  return false;
}

// An evaluated extent or length must be a 32-bit value.
bool to_extent(const Value& v, npy_intp* out) {
  const long long x = v.isint ? v.i : static_cast<long long>(v.d);
  if (v.overflow || (!v.isint && !(v.d > -2.2e9 && v.d < 2.2e9)) || x > INT_MAX || x < INT_MIN) {
    PyErr_SetString(PyExc_ValueError, "array extent out of the 32-bit range");
    return false;
  }
  *out = static_cast<npy_intp>(x);
  return true;
}

bool store_scalar(const Arg& a, ArgState& s, const Value& v) {
  switch (a.kind) {
    case Kind::Int: {
      npy_intp x;
      if (!to_extent(v, &x)) return false;
      s.v.i = static_cast<Int>(x);
      return true;
    }
    case Kind::Real: s.v.d = v.as_double(); return true;
    case Kind::Complex: s.v.z[0] = v.as_double(); s.v.z[1] = 0.0; return true;
    case Kind::Logical: s.v.b = v.as_double() != 0.0; return true;
    default: return true;
  }
}

// Fills a left-out optional array with its default: one value fills every
// element, a list is placed element by element in column-major order.
bool apply_default(const Arg& a, ArgState& s, const CallEnv& env) {
  const npy_intp size = PyArray_SIZE(s.arr);
  char* data = static_cast<char*>(PyArray_DATA(s.arr));
  const auto& items = a.default_value.items;
  const npy_intp count = a.default_value.is_list ? std::min<npy_intp>(size, static_cast<npy_intp>(items.size())) : size;
  for (npy_intp k = 0; k < count; ++k) {
    const Value v = items[a.default_value.is_list ? k : 0].eval(env);
    if (v.overflow) {
      PyErr_SetString(PyExc_OverflowError, "default value out of range");
      Ref cause;
      {
        PyObject *t, *val, *tb;
        PyErr_Fetch(&t, &val, &tb);
        PyErr_NormalizeException(&t, &val, &tb);
        cause = Ref(val);
        Py_XDECREF(t);
        Py_XDECREF(tb);
      }
      PyErr_SetString(PyExc_OverflowError, msg::init_failed(ordinal(a), a.name).c_str());
      PyObject *t, *val, *tb;
      PyErr_Fetch(&t, &val, &tb);
      PyErr_NormalizeException(&t, &val, &tb);
      PyException_SetCause(val, cause.release());
      PyErr_Restore(t, val, tb);
      return false;
    }
    switch (a.typenum) {
      case NPY_INT: reinterpret_cast<Int*>(data)[k] = static_cast<Int>(v.isint ? v.i : static_cast<long long>(v.d)); break;
      case NPY_DOUBLE: reinterpret_cast<double*>(data)[k] = v.as_double(); break;
      case NPY_CDOUBLE: reinterpret_cast<double*>(data)[2 * k] = v.as_double(); break;
      case NPY_BYTE: reinterpret_cast<signed char*>(data)[k] = v.as_double() != 0.0; break;
      default: break;
    }
  }
  return true;
}

// Binds what the caller gave for slot j (nullptr: nothing).
bool bind_slot(const Routine& r, CallState& s, int j, PyObject* g) {
  const Slot& slot = r.slots[j];
  switch (slot.use) {
    case Slot::Use::Arg: {
      const Arg& a = r.args[slot.arg];
      if (!g && !a.optional) {
        PyErr_Format(PyExc_TypeError, msg::kMissingArgument, r.qualname.c_str(),
                     a.name.c_str(), j + 1);
        return false;
      }
      s[slot.arg].given = (g == Py_None && slot.optional) ? nullptr : g;
      return true;
    }
    case Slot::Use::Overwrite:
      if (g) {
        if (!PyLong_Check(g)) {
          PyErr_Format(PyExc_TypeError, msg::kKeywordNotInt, r.qualname.c_str(), slot.key,
                       Py_TYPE(g)->tp_name);
          return false;
        }
        // A C int, as every integer of the calling convention.
        int overflow = 0;
        const long v = PyLong_AsLongAndOverflow(g, &overflow);
        if (v == -1 && PyErr_Occurred()) return false;
        if (overflow || v > INT_MAX || v < INT_MIN) {
          PyErr_SetString(PyExc_OverflowError, msg::kIntTooLarge);
          return false;
        }
        s[slot.arg].overwrite = v != 0;
      }
      return true;
    case Slot::Use::ExtraArgs:
      if (g && !PyTuple_Check(g)) {
        PyErr_Format(PyExc_TypeError, msg::kKeywordNotTuple, r.qualname.c_str(), slot.key,
                     Py_TYPE(g)->tp_name);
        return false;
      }
      s[slot.arg].ctx->extra = g;
      return true;
  }
  return true;
}

// Not inlined: its keyword table leaves the stack before the routine runs.
[[gnu::noinline]] bool parse_call(const Routine& r, CallState& s, PyObject* const* args, Py_ssize_t nargs,
                                  PyObject* kwnames) {
  const int nslots = static_cast<int>(r.slots.size());
  s.leave_all_out();
  if (nargs > r.nbyposition) {  // the keyword-only slots take no positional argument
    PyErr_Format(PyExc_TypeError, msg::kTakesAtMost, r.qualname.c_str(), r.nbyposition, nargs);
    return false;
  }
  if (!kwnames) {
    // Positional arguments only: the slots from nargs on are left out (every
    // state starts so), which is an error only for a required one.
    for (int j = 0; j < nargs; ++j) {
      const Slot& slot = r.slots[j];
      if (slot.use != Slot::Use::Arg) {
        if (!bind_slot(r, s, j, args[j])) return false;
        continue;
      }
      s[slot.arg].given = (args[j] == Py_None && slot.optional) ? nullptr : args[j];
    }
    return nargs >= r.nrequired || bind_slot(r, s, static_cast<int>(nargs), nullptr);
  }
  SmallArray<PyObject*, 48> given(static_cast<std::size_t>(nslots));
  for (int j = 0; j < nslots; ++j) given[j] = nullptr;
  for (Py_ssize_t k = 0; k < nargs; ++k) given[k] = args[k];
  const Py_ssize_t nkw = PyTuple_GET_SIZE(kwnames);
  for (Py_ssize_t k = 0; k < nkw; ++k) {
    PyObject* key = PyTuple_GET_ITEM(kwnames, k);
    const int found = r.keywords.find(key);
    if (found < 0) {
      PyErr_Format(PyExc_TypeError, msg::kInvalidKeyword, key, r.qualname.c_str());
      return false;
    }
    if (given[found]) {
      PyErr_Format(PyExc_TypeError, msg::kGivenTwice, r.qualname.c_str(),
                   key, found + 1);
      return false;
    }
    given[found] = args[nargs + k];
  }
  for (int j = 0; j < nslots; ++j)
    if (!bind_slot(r, s, j, given[j])) return false;
  return true;
}

// A numeric or logical scalar: produced ones start at zero, hidden ones take
// their expression, given ones are converted (a dimension argument also
// checked against its array), left-out ones take their default.
bool convert_scalar(const Routine& r, const Arg& a, ArgState& st, const CallEnv& env) {
  st.v = ScalarValue{};
  if (a.intent == Intent::Ret || a.intent == Intent::Out) return true;  // zero
  if (a.intent == Intent::Hide) return store_scalar(a, st, a.default_value.items[0].eval(env));
  if (st.given) {
    // The value goes back into a numpy array passed for an in/out scalar:
    // refuse one that must not be written (a view of bytes, a frozen array).
    if (a.intent == Intent::InPlace && PyArray_Check(st.given) &&
        !PyArray_ISWRITEABLE(reinterpret_cast<PyArrayObject*>(st.given))) {
      PyErr_SetString(PyExc_ValueError, msg::kInplaceNotWriteable);
      return false;
    }
    switch (a.kind) {
      case Kind::Int: if (!int_from_py(&st.v.i, st.given, ScalarMsg(r, a, "int"))) return false; break;
      case Kind::Real: if (!double_from_py(&st.v.d, st.given, ScalarMsg(r, a, "double"))) return false; break;
      case Kind::Complex:
        if (!complex_from_py(st.v.z, st.given, ScalarMsg(r, a, "complex_double"))) return false;
        break;
      default: {
        const int t = PyObject_IsTrue(st.given);
        if (t < 0) return false;
        st.v.b = static_cast<Logical>(t);
      }
    }
    if (a.is_dimension) {
      const Value want = a.default_value.items[0].eval(env);
      if (want.i != st.v.i) {
        return fail_module_error(msg::dimension_check_failed(a.default_text, a.name, ordinal(a), r.name, st.v.i));
      }
    }
    return true;
  }
  if (!a.has_default) return true;
  if (a.kind == Kind::Complex && a.default_value.is_list && a.default_value.items.size() == 2) {
    st.v.z[0] = a.default_value.items[0].eval(env).as_double();  // (real, imaginary)
    st.v.z[1] = a.default_value.items[1].eval(env).as_double();
    return true;
  }
  return store_scalar(a, st, a.default_value.items[0].eval(env));
}

// A text: blank-filled for a result, else converted from what was given.
bool convert_text(const Routine& r, const Arg& a, ArgState& st, const CallEnv& env) {
  long long len = -1;
  if (a.textlen.is_const) {
    len = a.textlen.const_value;
  } else if (a.textlen.mode != Extent::Mode::Free) {
    npy_intp l;
    if (!to_extent(a.textlen.expr.eval(env), &l)) return false;
    len = l;
  }
  if (a.intent == Intent::Ret || a.intent == Intent::Out) {
    if (len == -1) len = 0;
    if (len < 0) return fail_module_error(r.qualname + ": negative length of the text result `" + a.name + "`");
    fill_bytes(st.text->reserve(static_cast<std::size_t>(len)), ' ', static_cast<std::size_t>(len));
    return true;
  }
  return text_from_py(*st.text, len, st.given ? st.given : Py_None, TextMsg(r, a));
}

// The declared extents of an array, -1 for those taken from the array passed;
// false with an exception for one out of range. `defined`: all are known.
bool declared_extents(const Arg& a, CallState& s, const CallEnv& env, bool& defined) {
  npy_intp* dims = s.dims(a.extent_at);
  defined = true;
  for (int k = 0; k < a.rank; ++k) {
    const Extent& e = a.extents[k];
    if (e.mode == Extent::Mode::Fixed) {
      if (e.is_const) dims[k] = static_cast<npy_intp>(e.const_value);
      else if (e.int_arg >= 0) dims[k] = s[e.int_arg].v.i;
      else if (!to_extent(e.expr.eval(env), &dims[k])) return false;
      if (!below_index_limit(dims[k])) return false;
      if (dims[k] < 0) defined = false;
    } else {
      dims[k] = -1;
      defined = false;
    }
  }
  return true;
}

// A text given for a character array: one element per character, held by
// `chars`; nullptr with an exception when it cannot be encoded.
PyObject* characters_of(const Routine& r, const Arg& a, PyObject* given, Ref& chars) {
  Ref bytes(PyUnicode_Check(given) ? PyUnicode_AsASCIIString(given) : Py_NewRef(given));
  if (!bytes) {
    fail_with(TextMsg(r, a));
    return nullptr;
  }
  npy_intp len = PyBytes_GET_SIZE(bytes.get());
  chars = Ref(reinterpret_cast<PyObject*>(array_zeros(NPY_STRING, 1, &len)));
  if (!chars) return nullptr;
  copy_bytes(PyArray_DATA(reinterpret_cast<PyArrayObject*>(chars.get())), PyBytes_AS_STRING(bytes.get()),
             static_cast<std::size_t>(len));
  return chars.get();
}

// An array: converted from what was given, else created zero-filled (and
// filled with its default); its extents then go to the native entry too.
bool convert_array(const Routine& r, const Arg& a, ArgState& st, CallState& s, const CallEnv& env) {
  npy_intp* dims = s.dims(a.extent_at);
  bool defined;
  if (!declared_extents(a, s, env, defined)) return false;
  Ref chars;
  if (st.given && a.typenum == NPY_STRING && (PyBytes_Check(st.given) || PyUnicode_Check(st.given))) {
    st.given = characters_of(r, a, st.given, chars);
    if (!st.given) return false;
  }
  if (st.given) {
    ArrIntent how = ArrIntent::In;
    if (a.intent == Intent::InPlace) how = ArrIntent::InPlace;
    else if (a.intent == Intent::InOut) how = st.overwrite ? ArrIntent::InOverwrite : ArrIntent::InCopy;
    const ArrayMsg em(r, a);
    st.arr = array_from_py(st.given, a.typenum, a.rank, dims, how, &em);
    if (!st.arr) {
      if (!PyErr_Occurred()) fail_with(em);
      return false;
    }
  } else {
    if (!defined) {
      fail_undefined_dims(a.rank, dims);
      return false;
    }
    st.arr = array_zeros(a.typenum, a.rank, dims);
    if (!st.arr) {
      if (!PyErr_Occurred()) fail_with(ArrayMsg(r, a));
      return false;
    }
    if (a.has_default && !apply_default(a, st, env)) return false;
  }
  for (int k = 0; k < a.rank; ++k)
    if (!below_index_limit(dims[k])) return false;
  return true;
}

// The general rules, by kind (procedures are prepared before). Kept out of
// the call loop, which the exact-type fast paths serve on their own.
[[gnu::noinline]] bool convert_arg(const Routine& r, int i, CallState& s, const CallEnv& env) {
  const Arg& a = r.args[i];
  switch (a.kind) {
    case Kind::Int:
    case Kind::Real:
    case Kind::Complex:
    case Kind::Logical: return convert_scalar(r, a, s[i], env);
    case Kind::Text: return convert_text(r, a, s[i], env);
    case Kind::Array: return convert_array(r, a, s[i], s, env);
    case Kind::Proc: return true;
  }
  return true;
}

bool check_extents(const Routine& r, CallState& s, const CallEnv& env) {
  for (const Routine::Check& c : r.checked) {
    npy_intp want;
    if (c.int_arg >= 0) {
      want = s[c.int_arg].v.i;  // an integer argument: a 32-bit value
    } else if (!to_extent(r.args[c.arg].extents[c.axis].expr.eval(env), &want)) {
      return false;
    }
    if (want != *s.dims(c.at)) {
      const Arg& a = r.args[c.arg];
      return fail_module_error(msg::extent_check_failed(a.name, c.axis, a.extents[c.axis].text, ordinal(a)));
    }
  }
  return true;
}

int count_of(PyObject* obj, const char* attr) {
  Ref v(PyObject_GetAttrString(obj, attr));
  if (!v) {
    PyErr_Clear();
    return -1;
  }
  long n = PyLong_AsLong(v.get());
  if (n == -1 && PyErr_Occurred()) {
    PyErr_Clear();
    return -1;
  }
  return static_cast<int>(n);
}

// How many of the call-back's arguments a callable takes.
bool count_arguments(const Arg& a, ArgState& st, PyObject* fn) {
  auto* extra = static_cast<PyObject*>(st.ctx->extra);
  int maxnofargs = 0;
  for (const Slot& s : a.cb_spec->slots) maxnofargs += s.use == Slot::Use::Arg;
  const int ext = extra ? static_cast<int>(PyTuple_GET_SIZE(extra)) : 0;
  int tot = maxnofargs + ext;
  if (PyFunction_Check(fn)) {
    tot = static_cast<int>(reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(fn))->co_argcount);
  } else if (PyObject_HasAttrString(fn, "__code__")) {
    Ref code(PyObject_GetAttrString(fn, "__code__"));
    const int n = code ? count_of(code.get(), "co_argcount") : -1;
    PyErr_Clear();
    if (n >= 0) tot = n - 1;
  }
  int opt = 0;
  if (PyObject_HasAttrString(fn, "__defaults__")) {
    Ref defaults(PyObject_GetAttrString(fn, "__defaults__"));
    if (defaults && PyTuple_Check(defaults.get())) opt = static_cast<int>(PyTuple_GET_SIZE(defaults.get()));
    PyErr_Clear();
  }
  const int siz = std::min(maxnofargs + ext, tot);
  const int nofargs = std::max(0, siz - ext);
  if (siz < tot - opt) {
    PySys_WriteStderr(msg::kArgListTooShort, siz, tot, opt);
    return fail_module_error(msg::callback_args_failed(a.name));
  }
  st.ctx->callable = fn;
  st.ctx->nofargs = nofargs;
  st.ctx->nextra = siz - nofargs;
  return true;
}

// A capsule whose entry reads other values than the library hands the
// procedure would compute garbage or read past the library's memory.
// `expected`: the call-back of this call's mode, nullptr before it is known.
bool refuse_capsule(const Arg& a, const CallbackDef* expected) {
  if (expected) {
    PySys_WriteStderr("PyCapsule call-back takes other value types: %s receives %s values in this call\n",
                      a.name.c_str(), std::strchr(expected->signature, 'D') ? "complex" : "real");
  } else {
    PySys_WriteStderr("PyCapsule call-back takes another argument list than %s\n", a.name.c_str());
  }
  return fail_module_error(msg::callback_args_failed(a.name));
}

bool prepare_procedures(const Routine& r, CallState& s) {
  for (int i : r.proc_args) {
    const Arg& a = r.args[i];
    ArgState& st = s[i];
    PyObject* fn = st.given;
    auto* extra = static_cast<PyObject*>(st.ctx->extra);
    if (fn && PyCapsule_CheckExact(fn)) {
      if (extra && PyTuple_GET_SIZE(extra) > 0) {
        PySys_WriteStderr(msg::kCapsuleExtraArgs);
        return fail_module_error(msg::callback_args_failed(a.name));
      }
      void* p = PyCapsule_GetPointer(fn, PyCapsule_GetName(fn));
      if (!p) return false;
      // Capsules of this module carry their entry's signature: refuse another
      // argument list here, and other value types once the mode is known.
      const char* tag = static_cast<const char*>(PyCapsule_GetContext(fn));
      if (tag && std::strcmp(tag, a.cb->signature) != 0 && !(a.alt_cb && std::strcmp(tag, a.alt_cb->signature) == 0))
        return refuse_capsule(a, nullptr);
      st.ctx->proc = p;
      st.ctx->proc_tag = tag;
      continue;
    }
    if (fn && PyCallable_Check(fn)) {
      if (!count_arguments(a, st, fn)) return false;
      continue;
    }
    PySys_WriteStderr(msg::kNotCallable, fn ? Py_TYPE(fn)->tp_name : "NoneType");
    return fail_module_error(msg::callback_args_failed(a.name));
  }
  return true;
}

// Puts each call's context into its trampoline's slot for the native call,
// and the previous one back afterwards, whatever happens.
class ContextGuard {
 public:
  ContextGuard() = default;
  ContextGuard(const ContextGuard&) = delete;
  ContextGuard& operator=(const ContextGuard&) = delete;
  void install(CallbackContext** slot, CallbackContext* ctx) {
    slots_[n_] = slot;
    saved_[n_++] = *slot;
    *slot = ctx;
  }
  ~ContextGuard() {
    while (n_ > 0) {
      --n_;
      *slots_[n_] = saved_[n_];
    }
  }

 private:
  CallbackContext** slots_[kMaxProcedures];  // the parser refuses more procedure arguments
  CallbackContext* saved_[kMaxProcedures];
  int n_ = 0;
};

// What the native entry receives beyond the arguments' own places: the
// procedures (once every argument is converted), the extents of assumed-shape
// arrays and the text lengths. False with an exception.
bool place_more(const Routine& r, CallState& s, const CallEnv& env, void** av, TextLen* lens,
                ContextGuard& contexts) {
  for (int i : r.proc_args) {
    const Arg& a = r.args[i];
    ArgState& st = s[i];
    if (a.absent_when_left_out && !st.given) {
      av[a.native] = nullptr;
      continue;
    }
    const bool alt = a.alt_cb && a.alt_cond.eval(env).as_double() != 0.0;
    const CallbackDef* cb = alt ? a.alt_cb : a.cb;
    if (st.ctx->proc) {
      if (st.ctx->proc_tag && std::strcmp(st.ctx->proc_tag, cb->signature) != 0) return refuse_capsule(a, cb);
      av[a.native] = st.ctx->proc;
      continue;
    }
    st.ctx->spec = alt ? a.alt_spec : a.cb_spec;
    st.ctx->trampoline = cb->trampoline;
    av[a.native] = cb->entry;
    contexts.install(cb->slot(), st.ctx);
  }
  for (int i : r.assumed_args) {
    const Arg& a = r.args[i];
    // The extents as native integers (every extent is below 2^31).
    Int* assumed = s.assumed(a.extent_at);
    for (int k = 0, j = 0; k < a.rank; ++k) {
      if (a.extents[k].mode != Extent::Mode::Assumed) continue;
      assumed[k] = static_cast<Int>(s.dims(a.extent_at)[k]);
      av[a.assumed_native + j++] = &assumed[k];
    }
  }
  for (int i : r.text_len_args) lens[r.args[i].len_index] = s[i].text->size();
  return true;
}

// Any call: by position or keyword, each argument by its exact-type path or
// by the general rules.
[[gnu::noinline]] PyObject* call_general(const Routine& r, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  CallState s(r);
  const bool procs = !r.proc_args.empty();
  // The usual call gives arguments by position only: each is taken from its
  // position as it is converted. Anything else is parsed first.
  const bool by_position = !kwnames && !procs && nargs >= r.nrequired && nargs <= r.npositional;
  if (!by_position && !parse_call(r, s, args, nargs, kwnames)) return nullptr;
  if (procs && !prepare_procedures(r, s)) return nullptr;

  CallEnv env(r, s);
  SmallArray<void*, 64> av(static_cast<std::size_t>(r.nnative) + 1);
  using What = Routine::Step::What;
  try {
    // Each argument in dependency order; what the native entry receives of
    // it is known as soon as it is converted (a procedure's once all are).
    for (const Routine::Step& step : r.steps) {
      ArgState& st = s[step.arg];
      PyObject* g;
      if (by_position) {
        // Arguments without a position (slot -1) and those after the last given are left out.
        g = static_cast<std::size_t>(step.slot) < static_cast<std::size_t>(nargs) ? args[step.slot] : nullptr;
        if (g == Py_None && step.optional) g = nullptr;
        st.given = g;
      } else {
        g = st.given;
      }
      if (convert_step(step, g, s, av.data()) || (g && convert_form(step, g, s, av.data()))) continue;  // placed too
      if (!convert_arg(r, step.arg, s, env)) return nullptr;
      if (step.native < 0) continue;
      if (step.absent_when_left_out && !st.given) {
        av[step.native] = nullptr;
        continue;
      }
      switch (step.what) {
        case What::Value: av[step.native] = &st.v; break;
        case What::Array: av[step.native] = st.arr ? PyArray_DATA(st.arr) : st.v.data; break;
        case What::Text: av[step.native] = st.text->data(); break;
      }
    }
    if (!r.checked.empty() && !check_extents(r, s, env)) return nullptr;
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  }

  SmallArray<TextLen, 8> lens(static_cast<std::size_t>(r.nlens) + 1);
  ContextGuard contexts;
  if (r.places_more && !place_more(r, s, env, av.data(), lens.data(), contexts)) return nullptr;

  alignas(16) unsigned char retval[16];  // a function value the routine does not return
  if (!run_native(r, av.data(), lens.data(), r.ret >= 0 ? static_cast<void*>(&s[r.ret].v) : static_cast<void*>(retval)))
    return nullptr;
  // Only a call-back can leave an exception behind: the library itself never touches Python.
  if (procs && PyErr_Occurred()) return nullptr;

  // In/out scalars go back into the numpy arrays passed for them.
  for (int i : r.inplace_scalars) {
    if (!s[i].given || !PyArray_Check(s[i].given)) continue;
    Ref value(scalar_to_py(r.args[i], &s[i].v));
    if (!value || !write_first_element(s[i].given, value.get())) return nullptr;
  }

  return build_results(r, [&](const Routine::Result& res) -> PyObject* {
    ArgState& st = s[res.arg];
    if (res.kind == Kind::Real) return PyFloat_FromDouble(st.v.d);
    if (res.kind == Kind::Array) return reinterpret_cast<PyObject*>(std::exchange(st.arr, nullptr));
    if (res.kind == Kind::Text) return text_to_py(st.text->data(), st.text->size());
    return scalar_to_py(r.args[res.arg], &st.v);
  });
}

}  // namespace

PyObject* call_routine(const Routine& r, PyObject* const* args, std::size_t nargsf, PyObject* kwnames) {
  const Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
  PyObject* result;
  if (r.plain && !kwnames && nargs >= r.nrequired && nargs <= r.npositional) {
    if (call_plain(r, args, nargs, result)) return result;
  } else if (r.plain && kwnames && nargs <= r.npositional) {
    if (call_plain(r, args, nargs, kwnames, result)) return result;
  }
  return call_general(r, args, nargs, kwnames);
}

}  // namespace qw::py
