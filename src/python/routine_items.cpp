// The items of a description (the language is described in
// docs/ARCHITECTURE.md).
#include "python/routine_items.hpp"

#include <cstring>
#include <stdexcept>

namespace qw::py {

// Strips spaces only, not tabs; an empty or all-space text gives an empty view.
std::string_view trim(std::string_view s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// The loop runs one past the end so that the last piece is flushed. Separators inside parentheses
// do not split, so "n, (a, b)" splits into "n" and "(a, b)". Empty pieces are dropped, so "a,,b"
// gives two pieces.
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

void fail_description(const std::string& what) { throw std::invalid_argument(what); }

namespace {

// Gives -1 for any other letter; take_type calls it only after checking the letter is one of
// "idDbc".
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

// The note `{...}` at the end of `rest`, taken off it.
void take_note(Arg& a, std::string_view& rest) {
  // A note is taken only when `rest` ends with '}', and it opens at the last '{'. For example "d
  // {scale} " trimmed to "d {scale}" leaves the note "scale" and `rest` "d".
  if (rest.empty() || rest.back() != '}') return;
  std::size_t open = rest.rfind('{');
  if (open == std::string_view::npos) fail_description(a.name + ": unbalanced note");
  a.note = std::string(trim(rest.substr(open + 1, rest.size() - open - 2)));
  rest = trim(rest.substr(0, open));
}

// The default after a top-level '=', taken off `rest`; returns its value text.
std::string_view take_default(Arg& a, std::string_view& rest) {
  // Only the first '=' outside parentheses starts the default, so "d(n=2)" has none. Any '=' makes
  // the argument optional, but an empty text after it sets no has_default.
  int depth = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '(') {
      ++depth;
    } else if (rest[i] == ')') {
      --depth;
    } else if (rest[i] == '=' && depth == 0) {
      a.optional = true;
      std::string_view deflt = trim(rest.substr(i + 1));
      rest = trim(rest.substr(0, i));
      if (!deflt.empty() && deflt.front() == '?') {
        // Left out, the argument is absent for the native entry; the text
        // only documents what the routine then does.
        a.absent_when_left_out = true;
        a.default_text = std::string(trim(deflt.substr(1)));
        // Returns an empty text, so no default expression is parsed for an absent-when-left-out
        // argument.
        return {};
      }
      a.has_default = !deflt.empty();
      a.default_text = std::string(deflt);
      return deflt;
    }
  }
  return {};
}

// The word `kw` at the start of `rest` (an argument given by keyword only),
// taken off it. Only an optional argument the caller gives can be one.
void take_keyword_only(Arg& a, std::string_view& rest) {
  // The trailing space is part of the match, so a bare "kw" is read as a type. The word must come
  // before the intent word, because take_intent runs after this.
  if (rest.substr(0, 3) != "kw ") return;
  a.keyword_only = true;
  rest = trim(rest.substr(3));
}

// The intent word at the start of `rest`, taken off it.
void take_intent(Arg& a, std::string_view& rest) {
  // Each word carries its trailing space, so a type such as "output" is not read as `out`. With no
  // word matched, the intent stays In.
  static const struct { const char* word; Intent intent; } intents[] = {
      {"out ", Intent::Out}, {"inout ", Intent::InOut}, {"inplace ", Intent::InPlace}, {"ret ", Intent::Ret},
      {"hide ", Intent::Hide}};
  for (const auto& w : intents) {
    if (rest.substr(0, std::strlen(w.word)) == w.word) {
      a.intent = w.intent;
      rest = trim(rest.substr(std::strlen(w.word)));
      return;
    }
  }
}

// The type: kind, element type and rank; returns the text inside its parentheses.
std::string_view take_type(Arg& a, std::string_view rest) {
  // The inside runs from the first '(' to the final ')'. For example "d(n, 3)" gives type "d",
  // inside "n, 3" and rank 2.
  std::string_view type = rest, inside;
  bool has_parens = false;
  std::size_t paren = rest.find('(');
  if (paren != std::string_view::npos) {
    if (rest.back() != ')') fail_description("unbalanced type '" + std::string(rest) + "'");
    type = trim(rest.substr(0, paren));
    inside = trim(rest.substr(paren + 1, rest.size() - paren - 2));
    has_parens = true;
  }
  if (type.size() != 1) fail_description("unknown type '" + std::string(rest) + "' of " + a.name);
  const char t = type[0];
  if (t == 's') {
    a.kind = Kind::Text;
    a.elem = 'c';
    if (!has_parens) fail_description("text " + a.name + " needs a length");
  } else if (t == 'p') {
    a.kind = Kind::Proc;
    a.elem = 'p';
  } else if (std::strchr("idDbc", t)) {
    a.elem = t;
    a.typenum = typenum_of(t);
    // Parentheses turn any of the letters into an array; a scalar 'c' is refused and must be
    // written as a text.
    if (has_parens) a.kind = Kind::Array;
    else if (t == 'i') a.kind = Kind::Int;
    else if (t == 'd') a.kind = Kind::Real;
    else if (t == 'D') a.kind = Kind::Complex;
    else if (t == 'b') a.kind = Kind::Logical;
    else fail_description("character scalar " + a.name + ": use s(1)");
  } else {
    fail_description("unknown type '" + std::string(type) + "' of " + a.name);
  }
  if (a.kind == Kind::Array) {
    // The rank is the number of non-empty top-level pieces, so "d()" gives an array of rank 0.
    a.rank = static_cast<int>(split_top(inside, ',').size());
    if (a.rank > kMaxRank)
      fail_description(a.name + ": rank " + std::to_string(a.rank) + " is above the largest, " +
                       std::to_string(kMaxRank));
  }
  return inside;
}

}  // namespace

Items parse_items(std::string_view description) {
  Items items;
  std::string_view text = description;
  // A leading "-> x, [y] |" gives the names "x" and "[y]" as written; their brackets are read
  // later, by the result phase.
  if (auto t = trim(text); t.substr(0, 2) == "->") {
    std::size_t bar = t.find('|');
    if (bar == std::string_view::npos) fail_description("'->' without '|'");
    for (auto n : split_top(t.substr(2, bar - 2), ',')) items.result_names.push_back(n);
    text = t.substr(bar + 1);
  }
  int procedures = 0;
  // The order of the take steps matters. The note is cut from the end first, then the default,
  // then `kw`, the intent and the type from the front.
  for (std::string_view item : split_top(text, ';')) {
    std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) fail_description("argument without ':' in '" + std::string(item) + "'");
    Arg a;
    a.name = std::string(trim(item.substr(0, colon)));
    std::string_view rest = trim(item.substr(colon + 1));
    take_note(a, rest);
    ItemText texts;
    texts.deflt = take_default(a, rest);
    take_keyword_only(a, rest);
    take_intent(a, rest);
    texts.inside = take_type(a, rest);
    if (a.keyword_only && (!a.optional || !a.is_python_arg()))
      fail_description(a.name + ": a keyword-only argument is an optional argument the caller gives");
    // A `ret` argument is allowed only as the first item, so it is always argument 0.
    if (a.intent == Intent::Ret && !items.args.empty()) fail_description("the result must be the first entry");
    if (a.intent == Intent::Ret) items.ret = 0;
    // Procedure arguments are counted as they are read, and the one beyond kMaxProcedures fails.
    if (a.kind == Kind::Proc && ++procedures > kMaxProcedures)
      fail_description(std::to_string(procedures) + " procedure arguments, more than the largest, " +
                       std::to_string(kMaxProcedures));
    // `args` and `texts` grow together, so texts[i] belongs to args[i]. The views in `texts` point
    // into `description`, which must outlive them.
    items.args.push_back(std::move(a));
    items.texts.push_back(texts);
  }
  return items;
}

}  // namespace qw::py
