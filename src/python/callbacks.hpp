// Call-back adapters: Python callables standing in for procedure arguments.
//
// A call-back is described like a routine, in the binding language, with the
// procedure's arguments in the library's (native) order; the callable
// receives them in the description's Python order (required, then optional),
// followed by the caller's extra arguments. A `->` prefix names the arguments
// that the callable's return value gives, item by item. Each call-back has its
// own trampoline: a native procedure with the exact argument list, generated
// from the procedure's C++ type, which turns the library's arguments into
// Python objects (copies; in/out ones copied back), calls the callable and
// stores the returned values.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "core/native.hpp"
#include "python/binding.hpp"

namespace qw::py {

struct Routine;

// One running call of a routine with a procedure argument.
struct CallbackContext {
  const Routine* spec = nullptr;   // the parsed call-back description
  const char* trampoline = "";     // its name, for the messages
  void* callable = nullptr;        // PyObject*
  void* extra = nullptr;           // PyObject* tuple or nullptr
  int nofargs = 0;                 // call-back arguments the callable takes
  int nextra = 0;                  // extra arguments that fit
  void* proc = nullptr;            // a capsule's native routine, called directly
  const char* proc_tag = nullptr;  // its entry's signature codes, when this module made it
};

void invoke_callback(CallbackContext* ctx, const char* trampoline, void* const* args, const TextLen* lens);

template <class Tag, class F>
struct Trampoline;

template <class Tag, class... P>
struct Trampoline<Tag, void (*)(P...)> {
  static inline thread_local CallbackContext* active = nullptr;
  static inline const char* name = "";
  static CallbackContext** slot() { return &active; }

  static void call(P... p) {
    constexpr int kLens = (0 + ... + std::is_same_v<P, TextLen>);
    void* av[sizeof...(P) - kLens + 1] = {};
    TextLen lens[kLens + 1] = {};
    int na = 0, nl = 0;
    (store(p, av, na, lens, nl), ...);
    invoke_callback(active, name, av, lens);
  }

 private:
  static void store(TextLen v, void** /*av*/, int& /*na*/, TextLen* lens, int& nl) { lens[nl++] = v; }
  template <class T>
  static void store(T* v, void** av, int& na, TextLen* /*lens*/, int& /*nl*/) {
    av[na++] = const_cast<void*>(static_cast<const void*>(v));
  }
};

struct CallbackDef {
  const char* name;           // the name procedure arguments refer to
  const char* trampoline;     // e.g. "cb_dfunc_in_bdsafe__user__routines"
  const char* args;           // the procedure's arguments, native order
  void* entry;                // the trampoline
  const char* signature;      // native signature codes of the procedure
  CallbackContext** (*slot)();
  const char** name_slot;
};

template <class Tag, class F>
CallbackDef make_callback(const char* name, const char* trampoline, const char* args) {
  using T = Trampoline<Tag, F>;
  T::name = trampoline;
  return CallbackDef{name, trampoline, args, reinterpret_cast<void*>(&T::call), Native<F>::signature.data(),
                     &T::slot, &T::name};
}

}  // namespace qw::py

// A call-back: the name procedure arguments use, the trampoline's name, the
// procedure's arguments in native order, and the procedure's C++ type.
#define QW_CALLBACK(name, trampoline, args, ...)                                 \
  [] {                                                                           \
    struct Tag {};                                                               \
    return ::qw::py::make_callback<Tag, __VA_ARGS__>(name, trampoline, args);    \
  }()
