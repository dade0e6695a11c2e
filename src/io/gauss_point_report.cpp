#include "io/gauss_point_report.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/text.hpp"
#include "io/file_units.hpp"

namespace qw {
namespace {

// A text right-aligned in `width` characters; asterisks when it does not fit.
std::string right_aligned(const std::string& s, std::size_t width) {
  if (s.size() > width) return std::string(width, '*');
  return std::string(width - s.size(), ' ') + s;
}

std::string integer_field(Int v) { return right_aligned(std::to_string(v), 8); }

// A real with 8 digits after the decimal point in 25 characters.
std::string real_field(Real v) {
  if (std::isnan(v)) return right_aligned("NaN", 25);
  if (std::isinf(v)) return right_aligned(v > 0 ? "Infinity" : "-Infinity", 25);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.8f", v);
  return right_aligned(buffer, 25);
}

}  // namespace

void getgausspointreport(const char* filepath, const Real* coord, const Int* noel, const Int* npt,
                         TextLen filepath_len) {
  // The report takes a unit like every file of the library; none free, no report.
  if (GetFreeUnitNumber(&kFirstUnit, &kLastUnit) < 0) return;
  const std::string name(rtrim(text(filepath, filepath_len)));
  if (name.empty()) return;
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(name, ec);
  if (!exists && std::filesystem::exists(name, ec)) return;  // a directory or the like
  std::ofstream out(name, std::ios::app);
  if (!out) return;
  if (!exists) {
    out << right_aligned("NOEL", 8) << right_aligned("NPT", 8) << right_aligned("x", 25) << right_aligned("y", 25)
        << right_aligned("z", 25) << '\n';
  }
  out << integer_field(*noel) << integer_field(*npt) << real_field(coord[0]) << real_field(coord[1])
      << real_field(coord[2]) << '\n';
}

}  // namespace qw
