/*
 * A recursive-descent parser turns expression text into a flat vector of nodes inside Expr. Each
 * node names its operands by index, and the index the top level returns becomes the root.
 * Precedence runs compare, sum, product, unary, power, atom, and names are resolved to argument
 * indices through the Lookup while parsing. ExprList splits a parenthesised top-level comma list
 * into items parsed one by one. Evaluation walks the nodes recursively from the root, reading
 * arguments and extents through the Env; integer results are 64-bit and carry an overflow flag
 * upward instead of failing.
 */
#include "python/expr.hpp"

#include <cctype>
#include <climits>
#include <cmath>
#include <string>
#include <cstdlib>

namespace qw::py {

// Every parsing method returns the index of the node it added, or of an inner node it passes on,
// so operands always sit in e_.nodes_ before the node that uses them.
class ExprParser {
 public:
  ExprParser(std::string_view s, const Expr::Lookup& lookup) : s_(s), lookup_(lookup) {}

  Expr run() {
    e_.root_ = compare();
    skip();
    // Anything left after the top level is an error: "m n" fails with "unexpected text".
    if (p_ != s_.size()) fail("unexpected text");
    return std::move(e_);
  }
  int compare() {
    int left = sum();
    skip();
    // Two-character operators come first so that "<=" is not read as "<" followed by "=". Only one
    // comparison is read, and only at the top level: "a < b < c" fails in run(), and "(a < b)"
    // fails with "missing )", because atom() and function arguments read a sum.
    static const struct { const char* op; Expr::Op code; } ops[] = {
        {"==", Expr::Op::Eq}, {"!=", Expr::Op::Ne}, {"<=", Expr::Op::Le},
        {">=", Expr::Op::Ge}, {"<", Expr::Op::Lt},  {">", Expr::Op::Gt}};
    for (const auto& o : ops) {
      const std::size_t n = std::char_traits<char>::length(o.op);
      if (s_.substr(p_, n) == o.op) {
        p_ += n;
        return bin(o.code, left, sum());
      }
    }
    return left;
  }
  int sum() {
    int left = product();
    for (;;) {
      skip();
      // Left-associative: "a - b - c" builds Sub(Sub(a, b), c).
      if (eat('+')) left = bin(Expr::Op::Add, left, product());
      else if (eat('-')) left = bin(Expr::Op::Sub, left, product());
      else return left;
    }
  }

 private:
  int product() {
    int left = unary();
    for (;;) {
      skip();
      if (peek2("**")) return left;  // handled in power()
      if (eat('*')) left = bin(Expr::Op::Mul, left, unary());
      else if (eat('/')) left = bin(Expr::Op::Div, left, unary());
      else return left;
    }
  }
  int unary() {
    skip();
    // Minus binds looser than a power, so "-2**2" is Neg(Pow(2, 2)) = -4. The exponent is read by
    // unary(), so "2**-1" parses and "2**3**2" groups to the right as 2**9.
    if (eat('-')) {
      Expr::Node n(Expr::Op::Neg);
      n.a = unary();
      return add(n);
    }
    if (eat('+')) return unary();
    return power();
  }
  int power() {
    int base = atom();
    skip();
    if (peek2("**")) {
      p_ += 2;
      return bin(Expr::Op::Pow, base, unary());
    }
    // '^' is read as another spelling of "**".
    if (eat('^')) return bin(Expr::Op::Pow, base, unary());
    return base;
  }
  int atom() {
    skip();
    if (p_ >= s_.size()) fail("expression ends early");
    const char c = s_[p_];
    if (c == '(') {
      ++p_;
      int inner = sum();
      skip();
      if (!eat(')')) fail("missing )");
      return inner;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return number();
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::string name = ident();
      skip();
      // A name followed by '(' is a function; any other name must be known to the Lookup.
      if (eat('(')) return call(name);
      int idx = lookup_(name);
      if (idx < 0) fail("unknown name '" + name + "'");
      Expr::Node n(Expr::Op::Arg);
      n.arg = idx;
      return add(n);
    }
    // fail() throws, so this return is never reached.
    fail("unexpected character");
    return -1;
  }
  int call(const std::string& f) {
    auto arg_index = [&]() {
      skip();
      std::string name = ident();
      int idx = lookup_(name);
      if (idx < 0) fail("unknown name '" + name + "'");
      return idx;
    };
    Expr::Node n{};
    // shape's first argument must be a bare name, and its axis a literal run of digits, so no
    // expression or sign is accepted there.
    if (f == "shape") {
      n.op = Expr::Op::Shape;
      n.arg = arg_index();
      skip();
      if (!eat(',')) fail("shape needs an axis");
      skip();
      std::size_t start = p_;
      while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
      if (start == p_) fail("shape needs an integer axis");
      n.axis = std::atoi(std::string(s_.substr(start, p_ - start)).c_str());
    } else if (f == "size" || f == "len") {
      n.op = f == "size" ? Expr::Op::Size : Expr::Op::Len;
      n.arg = arg_index();
    } else {
      static const struct { const char* name; Expr::Op op; int nargs; } fns[] = {
          {"abs", Expr::Op::Abs, 1},     {"ceiling", Expr::Op::Ceiling, 1}, {"floor", Expr::Op::Floor, 1},
          {"log10", Expr::Op::Log10, 1}, {"sqrt", Expr::Op::Sqrt, 1},       {"min", Expr::Op::Min, 2},
          {"max", Expr::Op::Max, 2},     {"mod", Expr::Op::Mod, 2}};
      bool found = false;
      for (const auto& fn : fns) {
        if (f != fn.name) continue;
        found = true;
        n.op = fn.op;
        // Function arguments are sums; a name matched nowhere in the table fails only after the
        // loop.
        n.a = sum();
        if (fn.nargs == 2) {
          skip();
          if (!eat(',')) fail(f + " needs two arguments");
          n.b = sum();
        }
      }
      if (!found) fail("unknown function '" + f + "'");
    }
    skip();
    if (!eat(')')) fail("missing )");
    return add(n);
  }
  int number() {
    std::size_t start = p_;
    bool real = false;
    while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
    if (p_ < s_.size() && s_[p_] == '.') {
      real = true;
      ++p_;
      while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    std::string digits(s_.substr(start, p_ - start));
    // A Fortran 'd' or 'D' exponent is rewritten as 'e' for strtod: "1.5d3" becomes "1.5e3" =
    // 1500.0. A number with neither '.' nor an exponent is read as an integer.
    if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E' || s_[p_] == 'd' || s_[p_] == 'D')) {
      real = true;
      digits += 'e';
      ++p_;
      if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) digits += s_[p_++];
      std::size_t e0 = p_;
      while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) digits += s_[p_++];
      // An exponent needs digits, so "1e" and "1e+" fail.
      if (e0 == p_) fail("bad exponent");
    }
    Expr::Node n(Expr::Op::Num);
    if (real) {
      n.num = Value::real(std::strtod(digits.c_str(), nullptr));
    } else {
      errno = 0;
      long long v = std::strtoll(digits.c_str(), nullptr, 10);
      // strtoll sets ERANGE beyond the long long range, for example 9999999999999999999.
      if (errno) fail("integer too large");
      n.num = Value::integer(v);
    }
    return add(n);
  }
  std::string ident() {
    std::size_t start = p_;
    while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_')) ++p_;
    if (start == p_) fail("name expected");
    return std::string(s_.substr(start, p_ - start));
  }
  int bin(Expr::Op op, int a, int b) {
    Expr::Node n(op);
    n.a = a;
    n.b = b;
    return add(n);
  }
  int add(const Expr::Node& n) {
    e_.nodes_.push_back(n);
    return static_cast<int>(e_.nodes_.size()) - 1;
  }
  // Only spaces are skipped; a tab is an unexpected character.
  void skip() {
    while (p_ < s_.size() && s_[p_] == ' ') ++p_;
  }
  bool eat(char c) {
    if (p_ < s_.size() && s_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  bool peek2(const char* two) const { return s_.substr(p_, 2) == two; }
  [[noreturn]] void fail(const std::string& why) const {
    throw std::invalid_argument("expression '" + std::string(s_) + "': " + why);
  }

  std::string_view s_;
  const Expr::Lookup& lookup_;
  std::size_t p_ = 0;
  Expr e_;
};

Expr Expr::parse(std::string_view text, const Lookup& lookup) { return ExprParser(text, lookup).run(); }

ExprList ExprList::parse(std::string_view text, const Expr::Lookup& lookup) {
  ExprList out;
  std::size_t a = text.find_first_not_of(' ');
  std::size_t b = text.find_last_not_of(' ');
  // Empty or all-space text gives a list with no items, which is not an error.
  if (a == std::string_view::npos) return out;
  text = text.substr(a, b - a + 1);
  // "(m, n)" holds a comma at depth 0 and becomes two items; "(m + n)" has none and is parsed
  // whole, parentheses included.
  if (text.front() == '(' && text.back() == ')') {
    // A list when the outer parentheses hold a top-level comma.
    int depth = 0;
    bool comma = false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
      if (text[i] == '(') ++depth;
      else if (text[i] == ')') --depth;
      else if (text[i] == ',' && depth == 0) comma = true;
    }
    if (comma) {
      out.is_list = true;
      std::string_view inner = text.substr(1, text.size() - 2);
      std::size_t start = 0;
      depth = 0;
      // The step at i == inner.size() flushes the last item. An empty item, as in "(a,)", reaches
      // Expr::parse as empty text and fails with "expression ends early".
      for (std::size_t i = 0; i <= inner.size(); ++i) {
        if (i < inner.size() && inner[i] == '(') ++depth;
        if (i < inner.size() && inner[i] == ')') --depth;
        if (i == inner.size() || (inner[i] == ',' && depth == 0)) {
          out.items.push_back(Expr::parse(inner.substr(start, i - start), lookup));
          start = i + 1;
        }
      }
      return out;
    }
  }
  out.items.push_back(Expr::parse(text, lookup));
  return out;
}

// Appends without clearing either vector, and repeats an index each time it is read.
void Expr::collect(std::vector<int>& values, std::vector<int>& shapes) const {
  for (const Node& n : nodes_) {
    if (n.op == Op::Arg) values.push_back(n.arg);
    if (n.op == Op::Shape || n.op == Op::Size || n.op == Op::Len) shapes.push_back(n.arg);
  }
}

bool Expr::is_constant() const {
  for (const Node& n : nodes_)
    if (n.op == Op::Arg || n.op == Op::Shape || n.op == Op::Size || n.op == Op::Len) return false;
  return true;
}

// Looks at the root only, so "shape(a, 1) + 1" gives {-1, 0}; size and len report axis 0.
std::pair<int, int> Expr::shape_of() const {
  if (nodes_.empty()) return {-1, 0};
  const Node& n = nodes_[root_];
  if (n.op == Op::Shape) return {n.arg, n.axis};
  if (n.op == Op::Size || n.op == Op::Len) return {n.arg, 0};
  return {-1, 0};
}

namespace {
Value checked(long long v, bool ovf) {
  Value r = Value::integer(v);
  r.overflow = ovf;
  return r;
}
// Outside about ±9.2e18, or for NaN, the cast to long long would be undefined, so a flagged 0 is
// returned. For example, with integ = 100, ceiling(log10(integ + 0.1)) is ceil(2.0004) = integer
// 3.
Value from_double(double v, bool isint_wanted) {
  if (!isint_wanted) return Value::real(v);
  if (!(v > -9.2e18 && v < 9.2e18)) return checked(0, true);
  return Value::integer(static_cast<long long>(v));
}
}  // namespace

Value Expr::eval_node(int k, const Env& env) const {
  const Node& n = nodes_[k];
  switch (n.op) {
    case Op::Num: return n.num;
    case Op::Arg: return env.arg(n.arg);
    case Op::Shape: return Value::integer(env.shape(n.arg, n.axis));
    case Op::Size: return Value::integer(env.size(n.arg));
    case Op::Len: return Value::integer(env.len(n.arg));
    case Op::Neg: {
      Value a = eval_node(n.a, env);
      if (a.isint) {
        long long r;
        // Negating LLONG_MIN overflows and is flagged.
        bool o = __builtin_sub_overflow(0LL, a.i, &r);
        return checked(r, o || a.overflow);
      }
      return Value::real(-a.d);
    }
    default: break;
  }
  Value a = eval_node(n.a, env);
  if (n.op == Op::Abs || n.op == Op::Ceiling || n.op == Op::Floor || n.op == Op::Log10 || n.op == Op::Sqrt) {
    if (n.op == Op::Abs) {
      if (a.isint) return checked(a.i < 0 ? -a.i : a.i, a.overflow || a.i == LLONG_MIN);
      return Value::real(std::fabs(a.d));
    }
    // An integer is already whole, so ceiling and floor return it unchanged.
    if (n.op == Op::Ceiling) return a.isint ? a : from_double(std::ceil(a.d), true);
    if (n.op == Op::Floor) return a.isint ? a : from_double(std::floor(a.d), true);
    if (n.op == Op::Log10) return Value::real(std::log10(a.as_double()));
    return Value::real(std::sqrt(a.as_double()));
  }
  Value b = eval_node(n.b, env);
  const bool ovf = a.overflow || b.overflow;
  switch (n.op) {
    // Integer pairs are also compared exactly, so 2^53 and 2^53 + 1, equal as doubles, differ. A
    // mixed pair compares as doubles: 2 == 2.0 gives 1. Every comparison yields integer 0 or 1.
    case Op::Eq: return Value::integer(a.as_double() == b.as_double() && (!a.isint || !b.isint || a.i == b.i));
    case Op::Ne: return Value::integer(!(a.as_double() == b.as_double() && (!a.isint || !b.isint || a.i == b.i)));
    case Op::Lt: return Value::integer(a.isint && b.isint ? a.i < b.i : a.as_double() < b.as_double());
    case Op::Le: return Value::integer(a.isint && b.isint ? a.i <= b.i : a.as_double() <= b.as_double());
    case Op::Gt: return Value::integer(a.isint && b.isint ? a.i > b.i : a.as_double() > b.as_double());
    case Op::Ge: return Value::integer(a.isint && b.isint ? a.i >= b.i : a.as_double() >= b.as_double());
    default: break;
  }
  if (a.isint && b.isint) {
    long long r = 0;
    bool o = false;
    switch (n.op) {
      case Op::Add: o = __builtin_add_overflow(a.i, b.i, &r); break;
      case Op::Sub: o = __builtin_sub_overflow(a.i, b.i, &r); break;
      case Op::Mul: o = __builtin_mul_overflow(a.i, b.i, &r); break;
      case Op::Div:
        // Division by zero gives 0, and division truncates toward zero: -7 / 2 = -3.
        if (b.i == 0) r = 0;
        else if (a.i == LLONG_MIN && b.i == -1) o = true;
        else r = a.i / b.i;
        break;
      case Op::Mod:
        // Mod by zero gives 0, and LLONG_MIN % -1 is given as 0 without dividing.
        if (b.i == 0 || (a.i == LLONG_MIN && b.i == -1)) r = 0;
        else r = a.i % b.i;
        break;
      case Op::Min: r = a.i < b.i ? a.i : b.i; break;
      case Op::Max: r = a.i > b.i ? a.i : b.i; break;
      case Op::Pow:
        // A negative exponent gives a real: 2 ** -1 = 0.5.
        if (b.i < 0) return Value::real(std::pow(static_cast<double>(a.i), static_cast<double>(b.i)));
        // 0 ** 0 = 1, 0 ** b = 0 and 1 ** b = 1 for b > 0; the parity test gives -1 ** b without a
        // loop.
        if (a.i == 0 || a.i == 1) r = (b.i == 0) ? 1 : a.i;
        else if (a.i == -1) r = (b.i % 2 == 0) ? 1 : -1;
        else {  // |a| >= 2 overflows within 63 steps
          r = 1;
          // The loop stops at the first overflow: 3 ** 40 is flagged after the product passes
          // LLONG_MAX.
          for (long long e = 0; e < b.i && !o; ++e) o = __builtin_mul_overflow(r, a.i, &r);
        }
        break;
      default: break;
    }
    return checked(r, o || ovf);
  }
  // A mixed or real pair is computed in double, where division and mod by zero also give 0.0.
  const double x = a.as_double(), y = b.as_double();
  double r = 0.0;
  switch (n.op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: r = x * y; break;
    case Op::Div: r = y == 0.0 ? 0.0 : x / y; break;
    case Op::Mod: r = y == 0.0 ? 0.0 : std::fmod(x, y); break;
    case Op::Min: r = x < y ? x : y; break;
    case Op::Max: r = x > y ? x : y; break;
    case Op::Pow: r = std::pow(x, y); break;
    default: break;
  }
  // The operands' overflow flags stay with a real result.
  Value v = Value::real(r);
  v.overflow = ovf;
  return v;
}

}  // namespace qw::py
