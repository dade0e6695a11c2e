// Expressions of the binding language: extents, dimension defaults and
// default values (`m * n`, `1 + 2 * nplies`, `shape(a, 0)`, `size(x)`,
// `ceiling(log10(integ + 0.1))`). Parsed once at import, evaluated per call.
// Integer arithmetic is 64-bit and checked; division by zero gives 0.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qw::py {

struct Value {
  double d = 0.0;
  long long i = 0;
  bool isint = true;
  bool overflow = false;

  static Value integer(long long v) { return Value{static_cast<double>(v), v, true, false}; }
  static Value real(double v) { return Value{v, 0, false, false}; }
  double as_double() const { return isint ? static_cast<double>(i) : d; }
};

class Expr {
 public:
  enum class Op : std::uint8_t {
    Num, Arg, Shape, Size, Len, Neg, Add, Sub, Mul, Div, Pow,
    Abs, Ceiling, Floor, Log10, Sqrt, Min, Max, Mod, Eq, Ne, Lt, Le, Gt, Ge
  };
  struct Node {
    Node() = default;
    explicit Node(Op o) : op(o) {}
    Op op = Op::Num;
    int a = -1, b = -1;   // operand nodes
    int arg = -1;         // argument index (Arg, Shape, Size, Len)
    int axis = 0;         // Shape
    Value num;            // Num
  };

  // Where an expression reads its operands.
  struct Env {
    virtual ~Env() = default;
    virtual Value arg(int index) const = 0;
    virtual long long shape(int index, int axis) const = 0;
    virtual long long size(int index) const = 0;
    virtual long long len(int index) const = 0;
  };

  using Lookup = std::function<int(std::string_view)>;  // argument index, or -1

  // Throws std::invalid_argument on a syntax error or an unknown name.
  static Expr parse(std::string_view text, const Lookup& lookup);

  Value eval(const Env& env) const {
    // Most extents and dimension defaults are a number, an argument or shape(a, k).
    if (nodes_.size() == 1) {
      const Node& n = nodes_[0];
      if (n.op == Op::Num) return n.num;
      if (n.op == Op::Arg) return env.arg(n.arg);
      if (n.op == Op::Shape) return Value::integer(env.shape(n.arg, n.axis));
    }
    return eval_node(root_, env);
  }
  bool empty() const { return nodes_.empty(); }
  // Argument indices this expression reads (through Arg, or Shape/Size/Len).
  void collect(std::vector<int>& values, std::vector<int>& shapes) const;
  bool is_constant() const;
  // For a bare argument reference: its index, else -1.
  int bare_arg() const { return !nodes_.empty() && nodes_[root_].op == Op::Arg ? nodes_[root_].arg : -1; }
  // For shape(a, k), size(a) or len(a): the argument and axis, else {-1, 0}.
  std::pair<int, int> shape_of() const;
  bool is_shape() const { return !nodes_.empty() && nodes_[root_].op == Op::Shape; }

 private:
  friend class ExprParser;
  Value eval_node(int n, const Env& env) const;
  std::vector<Node> nodes_;
  int root_ = -1;
};

// A list default "(a, b, c)" or one expression; items keep their own text.
struct ExprList {
  std::vector<Expr> items;
  bool is_list = false;
  static ExprList parse(std::string_view text, const Expr::Lookup& lookup);
};

}  // namespace qw::py
