#include "pchip/machine.hpp"

#include <string>

#include "core/abort.hpp"
#include "pchip/format.hpp"
#include "pchip/units.hpp"

namespace qw {
namespace {

// An index out of range would stop the run; this library throws instead,
// after the same five lines.
[[noreturn]] void out_of_bounds(const char* routine, int last, Int i) {
  using pchip_units::write_record;
  write_record(pchip_units::kStdout, " ");
  write_record(pchip_units::kStdout, std::string(routine) + " - Fatal error!");
  write_record(pchip_units::kStdout, "  The input argument I is out of bounds.");
  write_record(pchip_units::kStdout, "  Legal values satisfy 1 <= I <= " + std::to_string(last) + ".");
  write_record(pchip_units::kStdout, "  I = " + pchip_format::int_field(i, 12));
  throw Abort(std::string(routine) + " - the input argument I is out of bounds.");
}

}  // namespace

Int i1mach(const Int* i) {
  static constexpr Int values[16] = {5, 6, 7, 6, 32, 4, 2, 31, 2147483647, 2, 24, -125, 128, 53, -1021, 1024};
  if (*i < 1 || *i > 16) out_of_bounds("I1MACH", 16, *i);
  return values[*i - 1];
}

Real d1mach(const Int* i) {
  // Entry 3 keeps its 16-digit literal, 2^-53 + 2^-104: not half of kEpsilon.
  static constexpr Real values[5] = {4.450147717014403e-308, 8.988465674311579e+307, 1.110223024625157e-16,
                                     kEpsilon, 0.301029995663981};
  if (*i < 1 || *i > 5) out_of_bounds("D1MACH", 5, *i);
  return values[*i - 1];
}

float r1mach(const Int* i) {
  static constexpr float values[5] = {1.1754944e-38f, 3.4028235e+38f, 5.9604645e-08f, 1.1920929e-07f, 0.30103f};
  if (*i < 1 || *i > 5) out_of_bounds("R1MACH", 5, *i);
  return values[*i - 1];
}

}  // namespace qw
