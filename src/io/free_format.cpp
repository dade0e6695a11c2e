#include "io/free_format.hpp"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace qw {

std::vector<std::string_view> free_format_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  auto is_separator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
  std::size_t p = 0;
  while (p < line.size()) {
    while (p < line.size() && is_separator(line[p])) ++p;
    if (p == line.size() || line[p] == '/') break;
    const std::size_t start = p;
    while (p < line.size() && !is_separator(line[p]) && line[p] != '/') ++p;
    fields.push_back(line.substr(start, p - start));
  }
  return fields;
}

std::vector<std::string_view> data_line_items(std::string_view line) {
  std::vector<std::string_view> items;
  auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t p = 0;
  // Past blanks, then past a comma and the blanks after it.
  auto skip_separator = [&] {
    while (p < line.size() && is_blank(line[p])) ++p;
    if (p < line.size() && line[p] == ',') ++p;
    while (p < line.size() && is_blank(line[p])) ++p;
  };
  skip_separator();
  // A slash ends the values of the line, as in free_format_fields.
  while (p < line.size() && line[p] != '/') {
    const std::size_t start = p;
    while (p < line.size() && !is_blank(line[p]) && line[p] != ',' && line[p] != '/') ++p;
    items.push_back(line.substr(start, p - start));
    skip_separator();
  }
  return items;
}

bool read_real(std::string_view field, Real& value) {
  if (field.empty() || field.size() > 64) return false;
  std::string s(field);
  for (char& c : s) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  // Only the characters of a decimal number; strtod alone would also take
  // hexadecimal forms, "inf" and "nan".
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) return false;
  }
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || end == s.c_str()) return false;
  if (errno == ERANGE && (v > 1.0 || v < -1.0)) return false;  // overflow; underflow reads as tiny
  value = v;
  return true;
}

bool read_int(std::string_view field, Int& value) {
  std::size_t p = 0;
  bool negative = false;
  if (p < field.size() && (field[p] == '+' || field[p] == '-')) negative = field[p++] == '-';
  if (p == field.size()) return false;
  Long v = 0;
  for (; p < field.size(); ++p) {
    if (field[p] < '0' || field[p] > '9') return false;
    v = v * 10 + (field[p] - '0');
    if (v > Long{1} << 32) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<Int>::max() || v < std::numeric_limits<Int>::min()) return false;
  value = static_cast<Int>(v);
  return true;
}

}  // namespace qw
