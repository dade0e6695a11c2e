// Declarative descriptions of the Python face.
//
// Each namespace is described once, in its binding file, as a table of shared
// variables and a list of routine tables. A routine is one line:
//
//   QW_ROUTINE("geteyematrix", "a: out d(n,n); k: i = 0; n: i", GetEyeMatrix)
//
// that is, its Python name, its arguments in the library's own order, and its
// native entry. The generic engine (engine.cpp) derives from the argument
// text everything the call needs: keyword parsing, conversions, checks,
// hidden outputs, defaults, results and the docstring. The argument language
// is described in docs/ARCHITECTURE.md.
//
// The thunk below turns the engine's argument vector into a call of the native
// entry with its own parameter types; `native_signature` records those types so
// that the engine can verify, at import, that a description matches its entry.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

#include "core/allocatable.hpp"
#include "core/native.hpp"

namespace qw::py {

// args: one pointer per native argument (text lengths excluded);
// lens: the text lengths in order; ret: where a function's value goes.
using Thunk = void (*)(void* const* args, const TextLen* lens, void* ret);

// ---- native signature codes --------------------------------------------------
// i Int, d Real, D Complex, b Logical, c char, p procedure, L text length;
// the first code is the return type (v for void).
template <class T>
struct TypeCode;
template <> struct TypeCode<void> { static constexpr char value = 'v'; };
template <> struct TypeCode<Int> { static constexpr char value = 'i'; };
template <> struct TypeCode<Real> { static constexpr char value = 'd'; };
template <> struct TypeCode<Complex> { static constexpr char value = 'D'; };
template <> struct TypeCode<Logical> { static constexpr char value = 'b'; };
template <> struct TypeCode<char> { static constexpr char value = 'c'; };

template <class P>
constexpr char param_code() {
  if constexpr (std::is_same_v<P, TextLen>) {
    return 'L';
  } else if constexpr (std::is_pointer_v<P> && std::is_function_v<std::remove_pointer_t<P>>) {
    return 'p';
  } else {
    static_assert(std::is_pointer_v<P>, "native arguments are passed by reference");
    return TypeCode<std::remove_cv_t<std::remove_pointer_t<P>>>::value;
  }
}

template <class F>
struct Native;

template <class R, class... P>
struct Native<R (*)(P...)> {
  static constexpr std::array<char, sizeof...(P) + 2> signature = {TypeCode<R>::value, param_code<P>()..., '\0'};
  static constexpr std::size_t npointers = ((param_code<P>() != 'L' ? 1u : 0u) + ... + 0u);

  template <class Pk>
  static Pk fetch(void* const* a, const TextLen* l, std::size_t k) {
    if constexpr (std::is_same_v<Pk, TextLen>) {
      return l[k - npointers];
    } else if constexpr (std::is_function_v<std::remove_pointer_t<Pk>>) {
      return reinterpret_cast<Pk>(a[k]);
    } else {
      return static_cast<Pk>(a[k]);
    }
  }

  template <auto F, std::size_t... K>
  static void invoke(void* const* a, const TextLen* l, void* ret, std::index_sequence<K...>) {
    if constexpr (std::is_void_v<R>) {
      F(fetch<P>(a, l, K)...);
    } else {
      *static_cast<R*>(ret) = F(fetch<P>(a, l, K)...);
    }
  }
};

template <auto F>
void thunk(void* const* a, const TextLen* l, void* ret) {
  using N = Native<decltype(F)>;
  N::template invoke<F>(a, l, ret, std::make_index_sequence<N::signature.size() - 2>{});
}

template <auto F>
inline constexpr const char* native_signature = Native<decltype(F)>::signature.data();

// ---- descriptions ------------------------------------------------------------
struct RoutineDef {
  const char* name;        // Python name (lower case)
  const char* args;        // argument descriptions, library order
  Thunk thunk;
  void* entry;             // the native entry itself (`_cpointer`)
  const char* signature;   // native_signature of the entry
};

struct CallbackDef;

struct RoutineTable {
  std::span<const RoutineDef> routines;
  std::span<const CallbackDef> callbacks = {};  // call-backs the routines refer to
};

struct VarDef {
  const char* name;
  char type;                    // 'i' Int, 'd' Real, 'S' text
  void* scalar;                 // storage of a scalar or a text that Python may assign
  const void* constant;         // storage of a read-only scalar (the kind constants), else nullptr
  int length;                   // declared length of a text
  AllocatableBase* array;       // an allocatable array, else nullptr

  bool readonly() const { return constant != nullptr; }
};

struct NamespaceDef {
  const char* name;
  std::span<const VarDef> variables;
  std::span<const RoutineTable* const> tables;
};

template <class F>
inline void* entry_address(F f) { return reinterpret_cast<void*>(f); }

template <class A>
inline constexpr char array_code = 0;
template <int R>
inline constexpr char array_code<Allocatable<Real, R>> = 'd';
template <int R>
inline constexpr char array_code<Allocatable<Int, R>> = 'i';

}  // namespace qw::py

// One routine of a table: Python name, argument descriptions, native entry
// (last, so that template arguments with commas need no parentheses).
#define QW_ROUTINE(pyname, args, ...)                                                   \
  ::qw::py::RoutineDef {                                                                 \
    pyname, args, &::qw::py::thunk<__VA_ARGS__>, ::qw::py::entry_address(&__VA_ARGS__), \
        ::qw::py::native_signature<&__VA_ARGS__>                                        \
  }

// Shared variables.
#define QW_INT(name, var) ::qw::py::VarDef{#name, 'i', &(var), nullptr, 0, nullptr}
#define QW_REAL(name, var) ::qw::py::VarDef{#name, 'd', &(var), nullptr, 0, nullptr}
#define QW_CONST_INT(name, var) ::qw::py::VarDef{#name, 'i', nullptr, &(var), 0, nullptr}
#define QW_TEXT(name, var) ::qw::py::VarDef{#name, 'S', (var), nullptr, static_cast<int>(sizeof(var)), nullptr}
#define QW_ARRAY(name, var) \
  ::qw::py::VarDef{#name, ::qw::py::array_code<std::remove_cvref_t<decltype(var)>>, nullptr, nullptr, 0, &(var)}
