// Parsing of binding descriptions (the language is described in
// docs/ARCHITECTURE.md).
#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "python/routine.hpp"

namespace qw::py {

namespace {

std::string_view trim(std::string_view s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// Splits at `sep` outside parentheses.
std::vector<std::string_view> split_top(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && s[i] == '(') ++depth;
    if (i < s.size() && s[i] == ')') --depth;
    if (i == s.size() || (s[i] == sep && depth == 0)) {
      auto piece = trim(s.substr(start, i - start));
      if (!piece.empty()) out.push_back(piece);
      start = i + 1;
    }
  }
  return out;
}

[[noreturn]] void bad(const std::string& what) { throw std::invalid_argument(what); }

int typenum_of(char elem) {
  switch (elem) {
    case 'i': return NPY_INT;
    case 'd': return NPY_DOUBLE;
    case 'D': return NPY_CDOUBLE;
    case 'b': return NPY_BYTE;
    case 'c': return NPY_STRING;
  }
  return -1;
}

struct RawArg {
  std::string_view type;      // the type letter(s)
  std::string_view inside;    // text inside the type's parentheses
  bool has_parens = false;
};

}  // namespace

const Routine* Routine::callback(const CallbackDef& cb) {
  static std::vector<std::pair<const CallbackDef*, const Routine*>> parsed;
  for (auto& [d, r] : parsed)
    if (d == &cb) return r;
  const RoutineDef def{cb.trampoline, cb.args, nullptr, cb.entry, cb.signature};
  const Routine* r = create("", def);
  parsed.emplace_back(&cb, r);
  return r;
}

Routine* Routine::create(const char* ns, const RoutineDef& def, std::span<const CallbackDef> callbacks) {
  auto* r = new Routine();
  r->ns = ns;
  r->name = def.name;
  r->qualname = std::string("_qwelta.") + ns + "." + def.name;
  r->thunk = def.thunk;
  r->entry = def.entry;
  r->signature = def.signature;

  std::string_view text = def.args;
  std::vector<std::string_view> result_names;
  if (auto t = trim(text); t.substr(0, 2) == "->") {
    std::size_t bar = t.find('|');
    if (bar == std::string_view::npos) bad("'->' without '|'");
    for (auto n : split_top(t.substr(2, bar - 2), ',')) result_names.push_back(n);
    text = t.substr(bar + 1);
  }

  std::vector<RawArg> raw;
  std::vector<std::string_view> defaults;
  for (std::string_view item : split_top(text, ';')) {
    std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) bad("argument without ':' in '" + std::string(item) + "'");
    Arg a;
    a.name = std::string(trim(item.substr(0, colon)));
    std::string_view rest = trim(item.substr(colon + 1));
    if (!rest.empty() && rest.back() == '}') {
      std::size_t open = rest.rfind('{');
      if (open == std::string_view::npos) bad(a.name + ": unbalanced note");
      a.note = std::string(trim(rest.substr(open + 1, rest.size() - open - 2)));
      rest = trim(rest.substr(0, open));
    }
    // the default: after a top-level '='
    std::string_view deflt;
    {
      int depth = 0;
      for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '(') ++depth;
        else if (rest[i] == ')') --depth;
        else if (rest[i] == '=' && depth == 0) {
          a.optional = true;
          deflt = trim(rest.substr(i + 1));
          if (!deflt.empty() && deflt.front() == '?') {
            // Left out, the argument is absent for the native entry; the
            // text only documents what the routine then does.
            a.absent_when_left_out = true;
            a.default_text = std::string(trim(deflt.substr(1)));
            rest = trim(rest.substr(0, i));
            deflt = {};
            break;
          }
          a.has_default = !deflt.empty();
          a.default_text = std::string(deflt);
          rest = trim(rest.substr(0, i));
          break;
        }
      }
    }
    // intent word
    static const struct { const char* word; Intent intent; } intents[] = {
        {"out ", Intent::Out}, {"inout ", Intent::InOut}, {"inplace ", Intent::InPlace}, {"ret ", Intent::Ret},
        {"hide ", Intent::Hide}};
    for (const auto& w : intents) {
      if (rest.substr(0, std::strlen(w.word)) == w.word) {
        a.intent = w.intent;
        rest = trim(rest.substr(std::strlen(w.word)));
        break;
      }
    }
    RawArg ra;
    std::size_t paren = rest.find('(');
    if (paren != std::string_view::npos) {
      if (rest.back() != ')') bad("unbalanced type '" + std::string(rest) + "'");
      ra.type = trim(rest.substr(0, paren));
      ra.inside = trim(rest.substr(paren + 1, rest.size() - paren - 2));
      ra.has_parens = true;
    } else {
      ra.type = rest;
    }
    if (ra.type.size() != 1) bad("unknown type '" + std::string(rest) + "' of " + a.name);
    const char t = ra.type[0];
    if (t == 's') {
      a.kind = Kind::Text;
      a.elem = 'c';
      if (!ra.has_parens) bad("text " + a.name + " needs a length");
    } else if (t == 'p') {
      a.kind = Kind::Proc;
      a.elem = 'p';
    } else if (std::strchr("idDbc", t)) {
      a.elem = t;
      a.typenum = typenum_of(t);
      if (ra.has_parens) a.kind = Kind::Array;
      else if (t == 'i') a.kind = Kind::Int;
      else if (t == 'd') a.kind = Kind::Real;
      else if (t == 'D') a.kind = Kind::Complex;
      else if (t == 'b') a.kind = Kind::Logical;
      else bad("character scalar " + a.name + ": use s(1)");
    } else {
      bad("unknown type '" + std::string(ra.type) + "' of " + a.name);
    }
    if (a.kind == Kind::Array) a.rank = static_cast<int>(split_top(ra.inside, ',').size());
    if (a.intent == Intent::Ret && !r->args.empty()) bad("the result must be the first entry");
    if (a.intent == Intent::Ret) r->ret = 0;
    r->args.push_back(std::move(a));
    raw.push_back(ra);
    defaults.push_back(deflt);
  }

  const int n = static_cast<int>(r->args.size());
  auto lookup = [r](std::string_view name) -> int {
    for (std::size_t i = 0; i < r->args.size(); ++i)
      if (r->args[i].name == name) return static_cast<int>(i);
    return -1;
  };
  auto parse_expr = [&](std::string_view s, const Arg& owner) {
    try {
      return Expr::parse(s, lookup);
    } catch (const std::invalid_argument& e) {
      bad(owner.name + ": " + e.what());
    }
  };

  // Defaults and dimension arguments.
  for (int i = 0; i < n; ++i) {
    Arg& a = r->args[i];
    if (a.intent == Intent::Hide && (!a.has_default || a.kind == Kind::Array || a.kind == Kind::Text))
      bad(a.name + ": a hidden argument is a scalar with a value expression");
    if (!a.has_default) continue;
    try {
      a.default_value = ExprList::parse(defaults[i], lookup);
    } catch (const std::invalid_argument& e) {
      bad(a.name + ": " + e.what());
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

  // Extents and text lengths.
  for (int i = 0; i < n; ++i) {
    Arg& a = r->args[i];
    const RawArg& ra = raw[i];
    if (a.kind == Kind::Text) {
      a.textlen.text = std::string(ra.inside);
      if (ra.inside == "*") a.textlen.mode = Extent::Mode::Free;
      else a.textlen.expr = parse_expr(ra.inside, a);
    }
    if (a.kind != Kind::Array) continue;
    for (std::string_view e : split_top(ra.inside, ',')) {
      Extent ext;
      ext.text = std::string(e);
      if (e == "*") {
        ext.mode = Extent::Mode::Free;
      } else if (e == ":") {
        ext.mode = Extent::Mode::Assumed;
      } else {
        ext.expr = parse_expr(e, a);
        const bool produced = a.intent == Intent::Out || a.intent == Intent::Ret;
        const int bare = ext.expr.bare_arg();
        if (produced || ext.expr.is_constant()) {
          ext.mode = Extent::Mode::Fixed;
        } else if (bare >= 0 && !(r->args[bare].is_dimension && r->args[bare].dim_array == i)) {
          ext.mode = Extent::Mode::Fixed;
        } else if (bare >= 0 && r->args[bare].dim_axis == static_cast<int>(a.extents.size())) {
          ext.mode = Extent::Mode::Free;  // the dimension argument is taken from this axis
        } else {
          ext.mode = Extent::Mode::Checked;
        }
      }
      a.extents.push_back(std::move(ext));
    }
    if (a.intent == Intent::Out || a.intent == Intent::Ret)
      for (const Extent& ext : a.extents)
        if (ext.mode != Extent::Mode::Fixed) bad(a.name + ": a produced array needs declared extents");
  }

  // Native positions: the arguments in order (a numeric result is the return
  // value), then the assumed-shape extents, then the text lengths.
  std::string expect;
  {
    const Arg* ret = r->ret >= 0 ? &r->args[0] : nullptr;
    const bool numeric_ret = ret && ret->kind != Kind::Text;
    if (ret && ret->kind == Kind::Array) bad("array results are not supported");
    expect += numeric_ret ? ret->elem : 'v';
    int k = 0;
    for (Arg& a : r->args) {
      if (&a == ret && numeric_ret) continue;
      a.native = k++;
      expect += a.kind == Kind::Text ? 'c' : a.elem;
    }
    for (Arg& a : r->args) {
      if (a.kind != Kind::Array) continue;
      for (const Extent& e : a.extents) a.nassumed += e.mode == Extent::Mode::Assumed;
      if (!a.nassumed) continue;
      a.assumed_native = k;
      k += a.nassumed;
      expect.append(static_cast<std::size_t>(a.nassumed), 'i');
    }
    r->nnative = k;
    int l = 0;
    for (Arg& a : r->args)
      if (a.kind == Kind::Text) {
        a.len_index = l++;
        expect += 'L';
      }
    r->nlens = l;
  }
  if (expect != r->signature)
    bad("the description gives the native signature " + expect + " but the entry has " + r->signature);

  // Python call slots: required, then optional, then the keywords.
  int req = 0, opt = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      Arg& a = r->args[i];
      if (!a.is_python_arg() || a.optional != (pass == 1)) continue;
      if (pass == 0) a.req = ++req; else a.opt = ++opt;
      a.slot = static_cast<int>(r->slots.size());
      r->slots.push_back({Slot::Use::Arg, i, nullptr});
    }
  r->nrequired = req;
  for (int i = 0; i < n; ++i) {
    Arg& a = r->args[i];
    if (a.kind != Kind::Proc) continue;
    auto find = [&](std::string_view cbname) -> const CallbackDef* {
      for (const CallbackDef& c : callbacks)
        if (cbname == c.name) return &c;
      bad(a.name + ": unknown call-back '" + std::string(cbname) + "'");
    };
    auto choices = split_top(raw[i].inside, '|');
    if (choices.empty() || choices.size() > 2) bad(a.name + ": p(primary | other if condition)");
    a.cb = find(choices[0]);
    a.cb_spec = Routine::callback(*a.cb);
    if (choices.size() == 2) {
      std::size_t cut = choices[1].find(" if ");
      if (cut == std::string_view::npos) bad(a.name + ": the other call-back needs 'if condition'");
      a.alt_cb = find(trim(choices[1].substr(0, cut)));
      a.alt_spec = Routine::callback(*a.alt_cb);
      a.alt_cond = parse_expr(trim(choices[1].substr(cut + 4)), a);
    }
    a.extra_slot = static_cast<int>(r->slots.size());
    r->slots.push_back({Slot::Use::ExtraArgs, i, nullptr});
  }
  for (int i = 0; i < n; ++i) {
    Arg& a = r->args[i];
    if (a.kind != Kind::Array || a.intent != Intent::InOut) continue;
    a.overwrite_slot = static_cast<int>(r->slots.size());
    r->slots.push_back({Slot::Use::Overwrite, i, nullptr});
  }
  for (Slot& s : r->slots) {
    s.optional = s.use == Slot::Use::Arg && r->args[s.arg].optional;
    const std::string& base = r->args[s.arg].name;
    std::string key = s.use == Slot::Use::Arg ? base
                      : s.use == Slot::Use::Overwrite ? "overwrite_" + base
                                                       : base + "_extra_args";
    s.key = PyUnicode_InternFromString(key.c_str());
  }
  for (Arg& a : r->args) a.key = PyUnicode_InternFromString(a.name.c_str());

  // Results.
  if (!result_names.empty()) {
    int optional_from = -1;
    for (auto nm : result_names) {
      if (nm.starts_with('[')) {
        optional_from = static_cast<int>(r->results.size());
        nm = trim(nm.substr(1));
      }
      if (nm.ends_with(']')) nm = trim(nm.substr(0, nm.size() - 1));
      int i = lookup(nm);
      if (i < 0) bad("unknown result " + std::string(nm));
      r->results.push_back(i);
    }
    r->required_results = optional_from >= 0 ? optional_from : static_cast<int>(r->results.size());
  } else {
    for (int i = 0; i < n; ++i) {
      Intent in = r->args[i].intent;
      if (in == Intent::Ret || in == Intent::Out || in == Intent::InOut) r->results.push_back(i);
    }
  }

  // Conversion order: every argument after what its extents, length or
  // default read; a dimension argument after its array.
  std::vector<std::vector<int>> deps(n);
  for (int i = 0; i < n; ++i) {
    const Arg& a = r->args[i];
    std::vector<int> values, shapes;
    for (const Expr& e : a.default_value.items) e.collect(values, shapes);
    if (a.kind == Kind::Text && !a.textlen.expr.empty()) a.textlen.expr.collect(values, shapes);
    for (const Extent& e : a.extents) {
      if (e.mode == Extent::Mode::Fixed) e.expr.collect(values, shapes);
    }
    for (int v : values) if (v != i) deps[i].push_back(v);
    for (int s : shapes) if (s != i) deps[i].push_back(s);
  }
  std::vector<int> state(n, 0);
  std::vector<int>& order = r->order;
  auto visit = [&](auto&& self, int i) -> void {
    if (state[i] == 2) return;
    if (state[i] == 1) bad("circular dependency at " + r->args[i].name);
    state[i] = 1;
    for (int d : deps[i]) self(self, d);
    state[i] = 2;
    order.push_back(i);
  };
  for (int i = 0; i < n; ++i) visit(visit, i);

  // The call plan.
  struct NoOperands final : Expr::Env {
    Value arg(int) const override { return Value::integer(0); }
    long long shape(int, int) const override { return 0; }
    long long size(int) const override { return 0; }
    long long len(int) const override { return 0; }
  } none;
  for (int i = 0; i < n; ++i) {
    Arg& a = r->args[i];
    for (int k = 0; k < static_cast<int>(a.extents.size()); ++k) {
      Extent& e = a.extents[k];
      if (a.kind == Kind::Array && e.mode == Extent::Mode::Checked) r->checked.emplace_back(i, k);
      if (e.mode != Extent::Mode::Fixed && e.mode != Extent::Mode::Checked) continue;
      const int bare = e.expr.bare_arg();
      if (bare >= 0 && r->args[bare].kind == Kind::Int) {
        e.int_arg = bare;  // a 32-bit value: always a valid extent
      } else if (e.mode == Extent::Mode::Fixed && e.expr.is_constant()) {
        const Value v = e.expr.eval(none);
        if (v.isint && !v.overflow && v.i >= INT_MIN && v.i <= INT_MAX) {
          e.is_const = true;
          e.const_value = v.i;
        }
      }
    }
    if (a.kind == Kind::Text) r->text_args.push_back(i);
    if (a.kind == Kind::Proc) r->proc_args.push_back(i);
    if (a.kind == Kind::Array) {
      r->array_args.push_back(i);
      r->array_extents += a.rank;
    }
    if (a.assumed_native >= 0) r->assumed_args.push_back(i);
    if (a.len_index >= 0) r->text_len_args.push_back(i);
    if (a.native >= 0 || a.absent_when_left_out) {
      using What = Routine::NativeArg::What;
      const What what = a.kind == Kind::Array ? What::Array
                        : a.kind == Kind::Text ? What::Text
                        : a.kind == Kind::Proc ? What::Proc
                                               : What::Value;
      r->natives.push_back({what, a.absent_when_left_out, i, a.native});
    }
    const bool given_in = a.intent == Intent::In || a.intent == Intent::InOut || a.intent == Intent::InPlace;
    a.fast_scalar = given_in && (a.kind == Kind::Int || a.kind == Kind::Real) && !a.is_dimension;
    a.fast_array = given_in && a.kind == Kind::Array && a.typenum != NPY_STRING && a.rank <= AllocatableBase::kMaxRank;
    for (const Extent& e : a.extents)
      a.fast_array = a.fast_array && (e.mode != Extent::Mode::Fixed || e.is_const || e.int_arg >= 0);
    a.fast_dimension = a.is_dimension && a.kind == Kind::Int && a.default_value.items[0].is_shape() &&
                       r->args[a.dim_array].kind == Kind::Array;
    if (a.intent == Intent::InPlace && a.kind != Kind::Array && a.kind != Kind::Text) r->inplace_scalars.push_back(i);
  }
  return r;
}

}  // namespace qw::py
