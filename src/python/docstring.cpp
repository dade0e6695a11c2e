// Docstrings generated from the descriptions.
#include <string>

#include "python/fortran_object.hpp"

namespace qw::py {

namespace {

// Logical scalars are shown as int.
const char* scalar_word(Kind k) {
  switch (k) {
    case Kind::Int: return "int";
    case Kind::Real: return "float";
    case Kind::Complex: return "complex";
    case Kind::Logical: return "int";
    default: return "";
  }
}

// Assumed extents are shown under a generated name, so the second extent of x appears as x_d1; all
// other extents show their declared text.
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
std::string describe_type(const Arg& a, bool result);

std::string describe(const Arg& a, bool result) {
  std::string d = describe_type(a, result);
  if (!a.note.empty()) d += ", " + a.note;
  return d;
}

// In-place arguments read as in/output, except when they are described as results. A free text
// length is shown as -1.
std::string describe_type(const Arg& a, bool result) {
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
      // An in-place scalar is shown as a rank-0 array with its element code.
      if (a.intent == Intent::InPlace && !result) {
        const char* word = a.kind == Kind::Real ? "float" : a.kind == Kind::Complex ? "complex" : "int";
        return std::string("in/output rank-0 array(") + word + ",'" + a.elem + "')";
      }
      return in + scalar_word(a.kind);
  }
}

// The signature and arguments of a call-back as its callable sees them.
std::string callback_notes(const std::string& name, const Routine& cb) {
  // Only argument slots enter the callable's signature, with optional ones bracketed after the
  // required ones, as in routine_docstring.
  std::string required, optional, req_lines, opt_lines, results, res_lines;
  for (const Slot& s : cb.slots) {
    const Arg& a = cb.args[s.arg];
    if (s.use != Slot::Use::Arg) continue;
    std::string& list = a.optional ? optional : required;
    if (!list.empty()) list += ",";
    list += a.name;
    std::string line = "        " + a.name + " : " + describe(a, false) + "\n";
    if (a.optional && a.has_default) line += "    Default: " + a.default_text + "\n";
    (a.optional ? opt_lines : req_lines) += line;
  }
  for (int i : cb.results) {
    if (!results.empty()) results += ",";
    results += cb.args[i].name;
    res_lines += "        " + cb.args[i].name + " : " + describe(cb.args[i], true) + "\n";
  }
  std::string notes = "    def " + name + "(" + required;
  if (!optional.empty()) notes += (required.empty() ? "[" : ",[") + optional + "]";
  notes += "): return " + results + "\n";
  if (!req_lines.empty()) notes += "    Required arguments:\n" + req_lines;
  if (!opt_lines.empty()) notes += "    Optional arguments:\n" + opt_lines;
  if (!res_lines.empty()) notes += "    Return objects:\n" + res_lines;
  return notes;
}

}  // namespace

// Slots other than plain arguments, such as extra-argument tuples and overwrite flags, are listed
// as optional under their key. Slots a and b, with b optional and nbyposition 1, give "a,[*,b]".
std::string routine_docstring(const Routine& r) {
  std::string required, optional;
  for (int k = 0; k < static_cast<int>(r.slots.size()); ++k) {
    const Slot& s = r.slots[k];
    const std::string& key = s.use == Slot::Use::Arg ? r.args[s.arg].name : std::string(PyUnicode_AsUTF8(s.key));
    const bool opt = s.use != Slot::Use::Arg || r.args[s.arg].optional;
    std::string& list = opt ? optional : required;
    if (!list.empty()) list += ",";
    if (k == r.nbyposition) list += "*,";  // the keyword-only slots follow, as Python writes them
    list += key;
  }
  std::string sig;
  for (std::size_t k = 0; k < r.results.size(); ++k) {
    if (k) sig += ",";
    sig += r.args[r.results[k]].name;
  }
  // Results are joined by commas before " = ", as in "x,info = f(a)".
  if (!sig.empty()) sig += " = ";
  sig += r.name + "(" + required;
  if (!optional.empty()) sig += (required.empty() ? "[" : ",[") + optional + "]";
  sig += ")";

  // The sections follow the numpy docstring layout: Parameters, Other Parameters, Returns and
  // Notes.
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
    // A default is shown both for arguments that have one and for those marked
    // absent_when_left_out.
    if (a.has_default || a.absent_when_left_out) others += "    Default: " + a.default_text + "\n";
  }
  for (int i : r.results) returns += r.args[i].name + " : " + describe(r.args[i], true) + "\n";
  if (!params.empty()) doc += "\nParameters\n----------\n" + params;
  if (!others.empty()) doc += "\nOther Parameters\n----------------\n" + others;
  if (!returns.empty()) doc += "\nReturns\n-------\n" + returns;
  std::string notes;
  // Call-back notes are written only for procedure arguments that have a parsed description.
  for (const Arg& a : r.args)
    if (a.kind == Kind::Proc && a.cb_spec) notes += callback_notes(a.name, *a.cb_spec);
  if (!notes.empty()) doc += "\nNotes\n-----\nCall-back functions::\n\n" + notes;
  // The last newline is dropped so the docstring does not end in an empty line.
  if (!doc.empty() && doc.back() == '\n') doc.pop_back();
  return doc;
}

// Routines contribute their full docstrings. Variables contribute one line with their type and,
// for arrays, the recorded extents, marked "not allocated" when no storage was recorded.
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
