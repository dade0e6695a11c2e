#include "io/free_format.hpp"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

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

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Calls item(text) for each item of a card's data line (data_line_items).
template <class F>
void for_each_item(std::string_view line, F&& item) {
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
    item(line.substr(start, p - start));
    skip_separator();
  }
}

}  // namespace

void data_line_items(std::string_view line, std::vector<std::string_view>& items) {
  items.clear();
  for_each_item(line, [&](std::string_view item) { items.push_back(item); });
}

std::vector<std::string_view> data_line_items(std::string_view line) {
  std::vector<std::string_view> items;
  data_line_items(line, items);
  return items;
}

std::size_t count_data_line_items(std::string_view line) {
  std::size_t n = 0;
  for_each_item(line, [&](std::string_view) { ++n; });
  return n;
}

namespace {

// read_real on a field copied into `s`, which holds at least one character
// more than the field.
bool read_real_in(std::string_view field, char* s, Real& value) {
  std::size_t n = 0;
  for (char c : field) {
    if (c == 'd' || c == 'D') c = 'e';
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) return false;
    s[n++] = c;
  }
  // A sign before the number: from_chars takes "-" only.
  const char* first = s;
  const char* last = s + n;
  const bool plus = *first == '+';
  if (plus) ++first;
  if (first == last || (plus && *first == '-')) return false;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(first, last, v);
  if (end != last) return false;
  if (ec == std::errc::result_out_of_range) {
    // Overflow is no value; underflow reads as the nearest tiny value, as strtod gives it.
    s[n] = '\0';
    errno = 0;
    char* stop = nullptr;
    v = std::strtod(s, &stop);
    if (errno == ERANGE && (v > 1.0 || v < -1.0)) return false;
  } else if (ec != std::errc()) {
    return false;
  }
  value = v;
  return true;
}

}  // namespace

bool read_real(std::string_view field, Real& value) {
  if (field.empty()) return false;
  // Only the characters of a decimal number, the exponent written with E or
  // D; the platform's number reading alone would also take hexadecimal
  // forms, "inf" and "nan". A value of any length is read (a number written
  // with many digits), the usual short one in a buffer on the stack.
  char small[65];
  if (field.size() < sizeof small) return read_real_in(field, small, value);
  std::string large(field.size() + 1, '\0');
  return read_real_in(field, large.data(), value);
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
