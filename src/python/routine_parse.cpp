// Parsing of binding descriptions (the language is described in
// docs/ARCHITECTURE.md), in phases: the items (routine_items.cpp), the
// defaults, the extents, the native positions and the signature check, the
// Python call slots, the results, the conversion order and the call plan.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "python/routine.hpp"
#include "python/plain_call.hpp"
#include "python/routine_items.hpp"

namespace qw::py {

namespace {

int arg_index(const Routine& r, std::string_view name) {
  for (std::size_t i = 0; i < r.args.size(); ++i)
    if (r.args[i].name == name) return static_cast<int>(i);
  return -1;
}

Expr::Lookup lookup_in(const Routine& r) {
  return [&r](std::string_view name) { return arg_index(r, name); };
}

Expr parse_expr(const Routine& r, std::string_view s, const Arg& owner) {
  try {
    return Expr::parse(s, lookup_in(r));
  } catch (const std::invalid_argument& e) {
    fail_description(owner.name + ": " + e.what());
  }
}

// Defaults, and the dimension arguments among them (a default shape(a, k) of
// another argument).
void parse_defaults(Routine& r, const std::vector<ItemText>& texts) {
  const int n = static_cast<int>(r.args.size());
  for (int i = 0; i < n; ++i) {
    Arg& a = r.args[i];
    if (a.intent == Intent::Hide && (!a.has_default || a.kind == Kind::Array || a.kind == Kind::Text))
      fail_description(a.name + ": a hidden argument is a scalar with a value expression");
    if (!a.has_default) continue;
    try {
      a.default_value = ExprList::parse(texts[i].deflt, lookup_in(r));
    } catch (const std::invalid_argument& e) {
      fail_description(a.name + ": " + e.what());
    }
    if (a.kind == Kind::Int && !a.default_value.is_list && a.default_value.items.size() == 1) {
      auto [arr, axis] = a.default_value.items[0].shape_of();
      if (arr >= 0 && arr != i) {
        a.is_dimension = true;
        a.dim_array = arr;
        a.dim_axis = axis;
      }
    }
  }
}

// The mode of one array extent written as an expression.
Extent::Mode extent_mode(const Routine& r, int i, int axis, const Expr& expr) {
  const Arg& a = r.args[i];
  const bool produced = a.intent == Intent::Out || a.intent == Intent::Ret;
  const int bare = expr.bare_arg();
  if (produced || expr.is_constant()) return Extent::Mode::Fixed;
  if (bare >= 0 && !(r.args[bare].is_dimension && r.args[bare].dim_array == i)) return Extent::Mode::Fixed;
  if (bare >= 0 && r.args[bare].dim_axis == axis) return Extent::Mode::Free;  // the dimension argument is taken from this axis
  return Extent::Mode::Checked;
}

// Extents of the arrays and lengths of the texts.
void parse_extents(Routine& r, const std::vector<ItemText>& texts) {
  const int n = static_cast<int>(r.args.size());
  for (int i = 0; i < n; ++i) {
    Arg& a = r.args[i];
    const std::string_view inside = texts[i].inside;
    if (a.kind == Kind::Text) {
      a.textlen.text = std::string(inside);
      if (inside == "*") a.textlen.mode = Extent::Mode::Free;
      else a.textlen.expr = parse_expr(r, inside, a);
    }
    if (a.kind != Kind::Array) continue;
    for (std::string_view e : split_top(inside, ',')) {
      Extent ext;
      ext.text = std::string(e);
      if (e == "*") {
        ext.mode = Extent::Mode::Free;
      } else if (e == ":") {
        ext.mode = Extent::Mode::Assumed;
      } else {
        ext.expr = parse_expr(r, e, a);
        ext.mode = extent_mode(r, i, static_cast<int>(a.extents.size()), ext.expr);
      }
      a.extents.push_back(std::move(ext));
    }
    if (a.intent == Intent::Out || a.intent == Intent::Ret)
      for (const Extent& ext : a.extents)
        if (ext.mode != Extent::Mode::Fixed) fail_description(a.name + ": a produced array needs declared extents");
  }
}

// Native positions: the arguments in order (a numeric result is the return
// value), then the assumed-shape extents, then the text lengths. Returns the
// signature codes the description gives.
std::string place_natives(Routine& r) {
  std::string codes;
  const Arg* ret = r.ret >= 0 ? &r.args[0] : nullptr;
  const bool numeric_ret = ret && ret->kind != Kind::Text;
  if (ret && ret->kind == Kind::Array) fail_description("array results are not supported");
  codes += numeric_ret ? ret->elem : 'v';
  int k = 0;
  for (Arg& a : r.args) {
    if (&a == ret && numeric_ret) continue;
    a.native = k++;
    codes += a.kind == Kind::Text ? 'c' : a.elem;
  }
  for (Arg& a : r.args) {
    if (a.kind != Kind::Array) continue;
    for (const Extent& e : a.extents) a.nassumed += e.mode == Extent::Mode::Assumed;
    if (!a.nassumed) continue;
    a.assumed_native = k;
    k += a.nassumed;
    codes.append(static_cast<std::size_t>(a.nassumed), 'i');
  }
  r.nnative = k;
  int l = 0;
  for (Arg& a : r.args)
    if (a.kind == Kind::Text) {
      a.len_index = l++;
      codes += 'L';
    }
  r.nlens = l;
  return codes;
}

void check_signature(const Routine& r, const std::string& codes) {
  if (codes != r.signature)
    fail_description("the description gives the native signature " + codes + " but the entry has " + r.signature);
}

// The call-back (and the other one, chosen by a condition) of a procedure argument.
void bind_callbacks(Routine& r, Arg& a, std::string_view inside, std::span<const CallbackDef> callbacks) {
  auto find = [&](std::string_view cbname) -> const CallbackDef* {
    for (const CallbackDef& c : callbacks)
      if (cbname == c.name) return &c;
    fail_description(a.name + ": unknown call-back '" + std::string(cbname) + "'");
  };
  auto choices = split_top(inside, '|');
  if (choices.empty() || choices.size() > 2) fail_description(a.name + ": p(primary | other if condition)");
  a.cb = find(choices[0]);
  a.cb_spec = Routine::callback(*a.cb);
  if (choices.size() == 2) {
    std::size_t cut = choices[1].find(" if ");
    if (cut == std::string_view::npos) fail_description(a.name + ": the other call-back needs 'if condition'");
    a.alt_cb = find(trim(choices[1].substr(0, cut)));
    a.alt_spec = Routine::callback(*a.alt_cb);
    a.alt_cond = parse_expr(r, trim(choices[1].substr(cut + 4)), a);
  }
}

// Python call slots: required, then optional, then the keywords; the
// keyword-only arguments and their `overwrite_<name>` keywords last, so that
// the slots of the others keep their positions.
void make_slots(Routine& r, const std::vector<ItemText>& texts, std::span<const CallbackDef> callbacks) {
  const int n = static_cast<int>(r.args.size());
  int req = 0, opt = 0;
  auto arg_slots = [&](bool optional, bool keyword_only) {
    for (int i = 0; i < n; ++i) {
      Arg& a = r.args[i];
      if (!a.is_python_arg() || a.optional != optional || a.keyword_only != keyword_only) continue;
      if (optional) a.opt = ++opt; else a.req = ++req;
      a.slot = static_cast<int>(r.slots.size());
      r.slots.push_back({Slot::Use::Arg, i, nullptr});
    }
  };
  auto overwrite_slots = [&](bool keyword_only) {
    for (int i = 0; i < n; ++i) {
      Arg& a = r.args[i];
      if (a.kind != Kind::Array || a.intent != Intent::InOut || a.keyword_only != keyword_only) continue;
      a.overwrite_slot = static_cast<int>(r.slots.size());
      r.slots.push_back({Slot::Use::Overwrite, i, nullptr});
    }
  };
  arg_slots(false, false);
  arg_slots(true, false);
  r.nrequired = req;
  r.npositional = req + opt;
  for (int i = 0; i < n; ++i) {
    Arg& a = r.args[i];
    if (a.kind != Kind::Proc) continue;
    bind_callbacks(r, a, texts[i].inside, callbacks);
    a.extra_slot = static_cast<int>(r.slots.size());
    r.slots.push_back({Slot::Use::ExtraArgs, i, nullptr});
  }
  overwrite_slots(false);
  r.nbyposition = static_cast<int>(r.slots.size());
  arg_slots(true, true);
  overwrite_slots(true);
  for (Slot& s : r.slots) s.optional = s.use == Slot::Use::Arg && r.args[s.arg].optional;
}

// Results: the `->` list, else the `ret` entry, the `out` and `inout` ones.
void find_results(Routine& r, const std::vector<std::string_view>& names) {
  if (names.empty()) {
    for (int i = 0; i < static_cast<int>(r.args.size()); ++i) {
      Intent in = r.args[i].intent;
      if (in == Intent::Ret || in == Intent::Out || in == Intent::InOut) r.results.push_back(i);
    }
    return;
  }
  int optional_from = -1;
  for (auto nm : names) {
    if (nm.starts_with('[')) {
      optional_from = static_cast<int>(r.results.size());
      nm = trim(nm.substr(1));
    }
    if (nm.ends_with(']')) nm = trim(nm.substr(0, nm.size() - 1));
    int i = arg_index(r, nm);
    if (i < 0) fail_description("unknown result " + std::string(nm));
    r.results.push_back(i);
  }
  r.required_results = optional_from >= 0 ? optional_from : static_cast<int>(r.results.size());
}

// Conversion order: every argument after what its extents, length or
// default read; a dimension argument after its array.
std::vector<int> conversion_order(const Routine& r) {
  const int n = static_cast<int>(r.args.size());
  std::vector<std::vector<int>> deps(n);
  for (int i = 0; i < n; ++i) {
    const Arg& a = r.args[i];
    std::vector<int> values, shapes;
    for (const Expr& e : a.default_value.items) e.collect(values, shapes);
    if (a.kind == Kind::Text && !a.textlen.expr.empty()) a.textlen.expr.collect(values, shapes);
    for (const Extent& e : a.extents) {
      if (e.mode == Extent::Mode::Fixed) e.expr.collect(values, shapes);
    }
    for (int v : values) if (v != i) deps[i].push_back(v);
    for (int s : shapes) if (s != i) deps[i].push_back(s);
  }
  std::vector<int> state(n, 0), order;
  auto visit = [&](auto&& self, int i) -> void {
    if (state[i] == 2) return;
    if (state[i] == 1) fail_description("circular dependency at " + r.args[i].name);
    state[i] = 1;
    for (int d : deps[i]) self(self, d);
    state[i] = 2;
    order.push_back(i);
  };
  for (int i = 0; i < n; ++i) visit(visit, i);
  return order;
}

// The value of a constant expression, which reads no argument.
Value constant_value(const Expr& e) {
  struct NoOperands final : Expr::Env {
    Value arg(int) const override { return Value::integer(0); }
    long long shape(int, int) const override { return 0; }
    long long size(int) const override { return 0; }
    long long len(int) const override { return 0; }
  } none;
  return e.eval(none);
}

// Extents known without evaluating their expression: an integer argument, or
// a constant within 32 bits.
void settle_extents(Routine& r, int i) {
  auto settle = [&](Extent& e) {
    const int bare = e.expr.bare_arg();
    if (bare >= 0 && r.args[bare].kind == Kind::Int) {
      e.int_arg = bare;  // a 32-bit value: always a valid extent
    } else if (e.mode == Extent::Mode::Fixed && e.expr.is_constant()) {
      const Value v = constant_value(e.expr);
      if (v.isint && !v.overflow && v.i >= INT_MIN && v.i <= INT_MAX) {
        e.is_const = true;
        e.const_value = v.i;
      }
    }
  };
  Arg& a = r.args[i];
  for (int k = 0; k < static_cast<int>(a.extents.size()); ++k) {
    Extent& e = a.extents[k];
    if (e.mode == Extent::Mode::Fixed || e.mode == Extent::Mode::Checked) settle(e);
  }
  if (a.kind == Kind::Text && a.textlen.mode == Extent::Mode::Fixed && !a.textlen.expr.empty()) settle(a.textlen);
}

// A left-out optional array whose default fills it with zeros (none, or a
// constant 0): the zero-filled array of its declared extents.
bool zero_default(const Arg& a) {
  if (!a.optional || a.absent_when_left_out) return false;
  if (!a.has_default) return true;
  const auto& items = a.default_value.items;
  if (a.default_value.is_list || items.size() != 1 || !items[0].is_constant()) return false;
  const Value v = constant_value(items[0]);
  return !v.overflow && (v.isint ? v.i == 0 : (v.d == 0.0 && !std::signbit(v.d)));
}

// A conversion of the call: how its exact-type path takes the argument, and
// where the native entry receives it.
Routine::Step make_step(const Routine& r, const Arg& a, int i) {
  using Step = Routine::Step;
  Step p{};
  // Extents known before the array is: constants and integer arguments.
  const bool known_extents = std::all_of(a.extents.begin(), a.extents.end(), [](const Extent& e) {
    return e.mode != Extent::Mode::Fixed || e.is_const || e.int_arg >= 0;
  });
  const bool all_fixed = std::all_of(a.extents.begin(), a.extents.end(),
                                     [](const Extent& e) { return e.mode == Extent::Mode::Fixed; });
  const bool given_in = a.intent == Intent::In || a.intent == Intent::InOut || a.intent == Intent::InPlace;
  const bool dimension = a.is_dimension && a.kind == Kind::Int && a.default_value.items[0].is_shape() &&
                         r.args[a.dim_array].kind == Kind::Array;
  const bool scalar = given_in && (a.kind == Kind::Int || a.kind == Kind::Real) && !a.is_dimension;
  const bool array = a.kind == Kind::Array && a.typenum != NPY_STRING && known_extents && a.rank <= Step::kRanks;
  const bool produced = array && all_fixed && (a.intent == Intent::Out || a.intent == Intent::Hide) && !a.has_default;
  const bool zero = (a.intent == Intent::Out || a.intent == Intent::Ret) && a.kind != Kind::Array &&
                    a.kind != Kind::Text && a.kind != Kind::Proc;
  const bool text = a.kind == Kind::Text && a.intent == Intent::In &&
                    ((a.textlen.is_const && a.textlen.const_value >= 0) || a.textlen.mode == Extent::Mode::Free);
  p.op = zero                 ? Step::Op::Zero
         : text               ? Step::Op::Text
         : dimension          ? Step::Op::Dimension
         : scalar             ? (a.kind == Kind::Real ? Step::Op::Real : Step::Op::Int)
         : array && given_in  ? Step::Op::Array
         : produced           ? Step::Op::Produced
                              : Step::Op::General;
  p.what = a.kind == Kind::Array ? Step::What::Array : a.kind == Kind::Text ? Step::What::Text : Step::What::Value;
  p.intent = a.intent;
  p.absent_when_left_out = a.absent_when_left_out;
  // Known extents, all fixed: what a produced array needs.
  p.zeros_when_left_out = array && all_fixed && (a.intent == Intent::In || a.intent == Intent::InOut) &&
                          zero_default(a);
  p.optional = a.optional;
  p.returned = std::find(r.results.begin(), r.results.end(), i) != r.results.end();
  p.rank = static_cast<std::uint8_t>(a.rank);
  p.arg = i;
  p.native = (a.native >= 0 || a.absent_when_left_out) && a.kind != Kind::Proc ? a.native : -1;
  // The exact-type paths place what the native entry receives: only for an
  // argument it receives, and present.
  if ((p.native < 0 && a.intent != Intent::Ret) || a.absent_when_left_out) p.op = Step::Op::General;
  p.slot = a.slot;
  p.typenum = a.typenum;
  p.extent_at = a.extent_at;
  p.len_index = a.len_index;
  if (text) p.want[0] = a.textlen.is_const ? static_cast<std::int32_t>(a.textlen.const_value) : -1;
  if (dimension) {
    const Arg& of = r.args[a.dim_array];
    p.dim_extent = a.dim_axis < of.rank ? of.extent_at + a.dim_axis : -1;
  }
  for (int k = 0; k < a.rank && k < Step::kRanks; ++k) {
    const Extent& e = a.extents[k];
    p.want[k] = e.mode != Extent::Mode::Fixed ? Step::kFree
                : e.is_const                  ? static_cast<std::int32_t>(e.const_value)
                                              : -1 - e.int_arg;
    // A negative constant fits no array and makes none: the general path says why.
    if (e.mode == Extent::Mode::Fixed && e.is_const && e.const_value < 0) p.op = Step::Op::General;
  }
  return p;
}

// The call plan: which steps a call of this routine needs, and for which arguments.
void make_plan(Routine& r) {
  for (int i = 0; i < static_cast<int>(r.args.size()); ++i) {
    settle_extents(r, i);
    Arg& a = r.args[i];
    if (a.kind == Kind::Text) r.text_args.push_back(i);
    if (a.kind == Kind::Proc) r.proc_args.push_back(i);
    if (a.kind == Kind::Array) {
      r.array_args.push_back(i);
      a.extent_at = r.array_extents;
      r.array_extents += a.rank;
    }
    if (a.assumed_native >= 0) r.assumed_args.push_back(i);
    if (a.len_index >= 0) r.text_len_args.push_back(i);
    if (a.intent == Intent::InPlace && a.kind != Kind::Array && a.kind != Kind::Text) r.inplace_scalars.push_back(i);
  }
  for (int i : r.array_args) {
    const Arg& a = r.args[i];
    for (int k = 0; k < a.rank; ++k)
      if (a.extents[k].mode == Extent::Mode::Checked) r.checked.push_back({i, k, a.extent_at + k, a.extents[k].int_arg});
  }
  for (int i : conversion_order(r)) r.steps.push_back(make_step(r, r.args[i], i));
  for (int i : r.results) r.result_plan.push_back({i, r.args[i].kind});
  r.places_more = !r.proc_args.empty() || !r.assumed_args.empty() || !r.text_len_args.empty();
  r.plain = r.proc_args.empty() && r.assumed_args.empty() && r.inplace_scalars.empty() &&
            static_cast<int>(r.args.size()) <= kPlainArgs && r.array_extents <= kPlainExtents &&
            r.nlens <= kPlainTexts && static_cast<int>(r.slots.size()) <= kPlainSlots &&
            std::all_of(r.steps.begin(), r.steps.end(), [](const Routine::Step& p) { return p.op != Routine::Step::Op::General; }) &&
            std::all_of(r.checked.begin(), r.checked.end(), [](const Routine::Check& c) { return c.int_arg >= 0; });
}

// The interned names of the arguments and keywords: last, once the
// description has passed every check, so that a wrong one holds no reference.
void intern_keys(Routine& r) {
  for (Slot& s : r.slots) {
    const std::string& base = r.args[s.arg].name;
    std::string key = s.use == Slot::Use::Arg ? base
                      : s.use == Slot::Use::Overwrite ? "overwrite_" + base
                                                       : base + "_extra_args";
    s.key = PyUnicode_InternFromString(key.c_str());
  }
  std::vector<PyObject*> names;
  for (const Slot& s : r.slots) names.push_back(s.key);
  r.keywords.build(std::move(names));
  for (Arg& a : r.args) a.key = PyUnicode_InternFromString(a.name.c_str());
}

}  // namespace

const Routine* Routine::callback(const CallbackDef& cb) {
  // Parsed once; each lives as long as the process, as the routines using it.
  static std::vector<std::pair<const CallbackDef*, const Routine*>> parsed;
  for (auto& [d, r] : parsed)
    if (d == &cb) return r;
  const RoutineDef def{cb.trampoline, cb.args, nullptr, cb.entry, cb.signature};
  const Routine* r = create("", def).release();
  parsed.emplace_back(&cb, r);
  return r;
}

std::unique_ptr<Routine> Routine::create(const char* ns, const RoutineDef& def,
                                         std::span<const CallbackDef> callbacks) {
  auto r = std::make_unique<Routine>();
  r->ns = ns;
  r->name = def.name;
  r->qualname = std::string("_qwelta.") + ns + "." + def.name;
  r->thunk = def.thunk;
  r->entry = def.entry;
  r->signature = def.signature;

  Items items = parse_items(def.args);
  r->args = std::move(items.args);
  r->ret = items.ret;
  parse_defaults(*r, items.texts);
  parse_extents(*r, items.texts);
  check_signature(*r, place_natives(*r));
  make_slots(*r, items.texts, callbacks);
  find_results(*r, items.result_names);
  make_plan(*r);
  intern_keys(*r);
  return r;
}

}  // namespace qw::py
