// A routine's description, parsed from its binding line into what the call
// engine needs: its arguments with kinds, intents, extents and defaults, the
// order in which a call converts them, the Python call slots and the results.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "python/binding.hpp"
#include "python/callbacks.hpp"
#include "python/expr.hpp"
#include "python/keyword_index.hpp"
#include "python/pyutil.hpp"

namespace qw::py {

// Limits of the call's fixed-size buffers; a description beyond them fails at
// import.
inline constexpr int kMaxRank = AllocatableBase::kMaxRank;  // extents of one array
inline constexpr int kMaxProcedures = 4;                     // procedure arguments of one routine

enum class Kind : std::uint8_t { Int, Real, Complex, Logical, Text, Array, Proc };
enum class Intent : std::uint8_t { In, Out, InOut, InPlace, Ret, Hide };

struct Extent {
  enum class Mode : std::uint8_t {
    Fixed,    // known before the conversion; numpy's fitting enforces it
    Free,     // taken from the array passed (`*`, or a dimension argument of this array)
    Assumed,  // taken from the array and passed to the native entry (`:`)
    Checked,  // taken from the array, then compared with the expression
  };
  Mode mode = Mode::Fixed;
  // A Fixed extent known without evaluating the expression (decided at
  // import): a constant, or the value of an integer argument (also for a
  // Checked extent).
  bool is_const = false;
  int int_arg = -1;
  long long const_value = 0;
  std::string text;
  Expr expr;
};

struct CallbackDef;

struct Arg {
  // What every call reads first, together.
  Kind kind = Kind::Int;
  char elem = 'i';               // i d D b c: element (or scalar) type letter
  Intent intent = Intent::In;
  bool optional = false;
  bool has_default = false;
  bool absent_when_left_out = false;  // `= ?text`: the native entry gets nullptr
  bool keyword_only = false;     // `kw`: given by keyword only, after every other slot
  bool is_dimension = false;     // default shape(a, k) / size(a) of another argument
  int typenum = NPY_INT;         // numpy type of the element
  int rank = 0;
  int dim_array = -1;
  int dim_axis = 0;
  int native = -1;               // index in the native argument vector (-1: C++ return value)
  int assumed_native = -1;       // first index of the assumed-shape extents
  int len_index = -1;            // index among the text lengths
  int nassumed = 0;              // assumed-shape axes, passed as trailing extents
  int extent_at = -1;            // arrays: where its extents lie among those of all arrays in a call
  std::vector<Extent> extents;   // arrays

  std::string name;
  PyObject* key = nullptr;       // interned name
  Extent textlen;                // texts: constant, argument, or free (`*`)
  std::string default_text;      // shown verbatim in the docstring
  ExprList default_value;
  // Procedure arguments: the call-back, and another one chosen when the
  // condition holds (`p(primary | other if condition)`).
  const CallbackDef* cb = nullptr;
  const Routine* cb_spec = nullptr;
  const CallbackDef* alt_cb = nullptr;
  const Routine* alt_spec = nullptr;
  Expr alt_cond;

  int req = 0, opt = 0;          // ordinal among required / optional Python arguments
  int slot = -1;                 // position in the Python call
  int overwrite_slot = -1;       // `overwrite_<name>` keyword
  int extra_slot = -1;           // `<name>_extra_args` keyword

  std::string note;              // text added to the docstring line (`{...}`)

  bool is_python_arg() const { return intent != Intent::Out && intent != Intent::Ret && intent != Intent::Hide; }
  bool is_array() const { return kind == Kind::Array; }
};

struct Slot {
  enum class Use : std::uint8_t { Arg, Overwrite, ExtraArgs } use;
  int arg;
  PyObject* key;  // interned keyword
  bool optional = false;  // an optional argument's slot: None counts as left out
};

struct Routine {
  std::string ns, name;
  std::string qualname;          // "_qwelta.<ns>.<name>"
  std::vector<Arg> args;
  std::vector<int> results;
  // The results with their kinds, at hand for the call.
  struct Result {
    int arg;
    Kind kind;
  };
  std::vector<Result> result_plan;
  // Call-backs: how many leading results the callable must return (the rest,
  // written `[...]` in the `->` list, it may leave out).
  int required_results = 0;
  std::vector<Slot> slots;       // the Python call's parameters in order
  int nrequired = 0;
  int npositional = 0;           // the slots of arguments that may come by position, which come first
  int nbyposition = 0;           // the slots a call may fill by position: all but the keyword-only ones
  int ret = -1;                  // the `ret` argument
  int nnative = 0;
  int nlens = 0;
  // The call plan, decided at import: which steps a call of this routine needs.
  // Every Checked extent: its array and axis, where the call keeps it, and the
  // integer argument it must equal (-1: its expression says what).
  struct Check {
    int arg, axis, at, int_arg;
  };
  std::vector<Check> checked;
  std::vector<int> text_args, proc_args;     // text and procedure arguments (contexts, extra-argument keywords)
  std::vector<int> array_args;
  int array_extents = 0;                     // the ranks of the array arguments, summed
  std::vector<int> assumed_args, text_len_args;  // arguments with assumed-shape extents / a text length
  bool places_more = false;                  // procedures, assumed-shape extents or text lengths to place
  // Every argument has an exact-type path and nothing else is placed or
  // written back: a call by position may go the short way (plain_call.hpp).
  bool plain = false;
  // The call's conversions in dependency order, each with what its
  // exact-type path needs at hand (it reads nothing else of the argument):
  // how the argument is taken, its Python position, the extents a ready
  // array must have, and where the native entry receives it (native -1:
  // nowhere, or a procedure, which is placed once every argument is
  // converted).
  struct Step {
    static constexpr int kRanks = 3;                     // arrays of more axes take the general path
    static constexpr std::int32_t kFree = INT32_MIN;     // an extent taken from the array
    enum class Op : std::uint8_t {
      General,    // the general rules only
      Real,       // a Python float
      Int,        // a small Python int
      Dimension,  // left out: the extent of an array converted before
      Array,      // a ndarray of the declared type, rank and extents
      Produced,   // a zero-filled array the routine fills, its extents constants or integer arguments
      Zero,       // a produced scalar or the function's value: zero
      Text,       // an ASCII str for an input text of constant length (want[0]) or free length (-1)
    } op;
    enum class What : std::uint8_t { Value, Array, Text } what;
    Intent intent;
    bool absent_when_left_out;  // the entry gets nullptr when the argument is left out
    bool zeros_when_left_out;   // Array: left out, a zero-filled array of its declared extents
    bool optional;              // None passed for it counts as left out
    bool returned;              // one of the results
    std::uint8_t rank;
    int arg, native, slot, typenum;
    int extent_at;              // Array, Produced: where its extents lie in the call
    int dim_extent;             // Dimension: where the array's extent lies (-1: an axis beyond its rank, extent 1)
    int len_index;              // Text: its place among the text lengths
    // Array: each axis's extent, a constant (>= 0), the value of integer
    // argument k (-1 - k), or kFree; Text: its length (-1: the length given).
    std::int32_t want[kRanks];
  };
  std::vector<Step> steps;
  std::vector<int> inplace_scalars;          // scalars written back into the caller's array
  Thunk thunk = nullptr;
  void* entry = nullptr;
  const char* signature = nullptr;
  PyObject* doc = nullptr;       // built at first access
  // Keywords, apart from what every call reads.
  KeywordIndex keywords;         // the slot of each keyword
  // The short way's binding of its last call with keywords (plain_call.cpp):
  // the tuple of names (held; a call site passes the same constant tuple
  // each time), how many arguments came by position, and where each name's
  // value goes (kOverwrite: an `overwrite_<name>`).
  struct KeywordBinding {
    static constexpr int kMaxNames = 64;
    static constexpr std::int8_t kOverwrite = -1;
    PyObject* names = nullptr;
    Py_ssize_t nargs = -1;
    std::int8_t positions[kMaxNames];
  };
  mutable KeywordBinding last_keywords;

  // Parses a description; throws std::invalid_argument with the reason.
  static std::unique_ptr<Routine> create(const char* ns, const RoutineDef& def, std::span<const CallbackDef> callbacks = {});
  // Parses a call-back's description (its arguments as the callable sees them).
  static const Routine* callback(const CallbackDef& cb);
};

}  // namespace qw::py
