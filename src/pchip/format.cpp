/*
 * Numbers are formatted as right-justified text fields of a fixed width. Every field passes
 * through fit, which pads on the left or, if the text is too long, fills the whole field with
 * asterisks.
 */
#include "pchip/format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qw::pchip_format {
namespace {

// If the text is too long, the whole field becomes asterisks, so "12345" at width 3 gives "***".
std::string fit(const std::string& s, int width) {
  if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

}  // namespace

std::string int_field(long long value, int width) { return fit(std::to_string(value), width); }

std::string fixed_field(double value, int width, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // A zero before the point is left out when the field is too narrow for it.
  if (static_cast<int>(s.size()) > width) {
    // Example: 0.5 with 2 decimals prints as "0.50"; at width 3 it becomes ".50".
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  }
  return fit(s, width);
}

std::string exp_field(double value, int width, int decimals, char letter) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*E", decimals, value);
  std::string s = buf;
  const std::size_t e = s.find('E');
  const std::string mantissa = s.substr(0, e);
  const int exponent = std::atoi(s.c_str() + e + 1);
  char ebuf[16];
  // Example: 1234.5 with 3 decimals and letter 'D' gives "1.235D+03". An exponent above 99 drops
  // the letter to keep three digits, as in "1.235+100".
  if (std::abs(exponent) <= 99) {
    std::snprintf(ebuf, sizeof ebuf, "%c%c%02d", letter, exponent < 0 ? '-' : '+', std::abs(exponent));
  } else {
    std::snprintf(ebuf, sizeof ebuf, "%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  }
  return fit(mantissa + ebuf, width);
}

}  // namespace qw::pchip_format
