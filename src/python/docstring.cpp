// Docstrings generated from the descriptions.
#include <string>

#include "python/fortran_object.hpp"

namespace qw::py {

namespace {

const char* scalar_word(Kind k) {
  switch (k) {
    case Kind::Int: return "int";
    case Kind::Real: return "float";
    case Kind::Complex: return "complex";
    case Kind::Logical: return "int";
    default: return "";
  }
}

std::string bounds(const Arg& a) {
  std::string b = "(";
  for (int k = 0; k < a.rank; ++k) {
    if (k) b += ",";
    const Extent& e = a.extents[k];
    b += e.mode == Extent::Mode::Assumed ? a.name + "_d" + std::to_string(k) : e.text;
  }
  return b + ")";
}

// The description of an argument; `result` drops the word "input".
std::string describe(const Arg& a, bool result) {
  const std::string in = result ? "" : "input ";
  switch (a.kind) {
    case Kind::Proc: return "call-back function";
    case Kind::Text: {
      std::string len = a.textlen.mode == Extent::Mode::Free ? "-1" : a.textlen.text;
      return in + "string(len=" + len + ")";
    }
    case Kind::Array: {
      const std::string head = (a.intent == Intent::InPlace && !result) ? "in/output " : in;
      return head + "rank-" + std::to_string(a.rank) + " array('" + a.elem + "') with bounds " + bounds(a);
    }
    default:
      if (a.intent == Intent::InPlace && !result) {
        const char* word = a.kind == Kind::Real ? "float" : a.kind == Kind::Complex ? "complex" : "int";
        return std::string("in/output rank-0 array(") + word + ",'" + a.elem + "')";
      }
      return in + scalar_word(a.kind);
  }
}

}  // namespace

std::string routine_docstring(const Routine& r) {
  std::string required, optional;
  for (const Slot& s : r.slots) {
    const std::string& key = s.use == Slot::Use::Arg ? r.args[s.arg].name : std::string(PyUnicode_AsUTF8(s.key));
    const bool opt = s.use != Slot::Use::Arg || r.args[s.arg].optional;
    std::string& list = opt ? optional : required;
    if (!list.empty()) list += ",";
    list += key;
  }
  std::string sig;
  for (std::size_t k = 0; k < r.results.size(); ++k) {
    if (k) sig += ",";
    sig += r.args[r.results[k]].name;
  }
  if (!sig.empty()) sig += " = ";
  sig += r.name + "(" + required;
  if (!optional.empty()) sig += (required.empty() ? "[" : ",[") + optional + "]";
  sig += ")";

  std::string doc = sig + "\n\nWrapper for ``" + r.name + "``.\n";
  std::string params, others, returns;
  for (const Slot& s : r.slots) {
    const Arg& a = r.args[s.arg];
    if (s.use == Slot::Use::Arg && !a.optional) params += a.name + " : " + describe(a, false) + "\n";
  }
  for (const Slot& s : r.slots)
    if (s.use == Slot::Use::ExtraArgs)
      others += r.args[s.arg].name + "_extra_args : input tuple, optional\n    Default: ()\n";
  for (const Slot& s : r.slots)
    if (s.use == Slot::Use::Overwrite)
      others += "overwrite_" + r.args[s.arg].name + " : input int, optional\n    Default: 0\n";
  for (const Slot& s : r.slots) {
    const Arg& a = r.args[s.arg];
    if (s.use != Slot::Use::Arg || !a.optional) continue;
    others += a.name + " : " + describe(a, false) + ", optional\n";
    if (a.has_default) others += "    Default: " + a.default_text + "\n";
  }
  for (int i : r.results) returns += r.args[i].name + " : " + describe(r.args[i], true) + "\n";
  if (!params.empty()) doc += "\nParameters\n----------\n" + params;
  if (!others.empty()) doc += "\nOther Parameters\n----------------\n" + others;
  if (!returns.empty()) doc += "\nReturns\n-------\n" + returns;
  if (!doc.empty() && doc.back() == '\n') doc.pop_back();
  return doc;
}

std::string namespace_docstring(const NsTable& t) {
  std::string doc;
  for (const NsEntry& e : t.entries) {
    if (e.routine) {
      doc += routine_docstring(*e.routine) + "\n";
      continue;
    }
    const VarDef& v = *e.var;
    doc += std::string(v.name) + " : '" + v.type + "'-";
    if (!v.array) {
      doc += "scalar\n";
      continue;
    }
    doc += "array(";
    for (int k = 0; k < v.array->rank(); ++k) {
      if (k) doc += ",";
      doc += std::to_string(e.recorded[k]);
    }
    doc += ")";
    if (!e.recorded_storage) doc += ", not allocated";
    doc += "\n";
  }
  return doc;
}

}  // namespace qw::py
