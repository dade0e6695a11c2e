/*
 * Formats numbers into fixed-width fields in the manner of I, F and E/D edit descriptors.
 * ReportBlock builds one line at a time: text is written at a column cursor in the line buffer,
 * and the line is emitted at each nl and when the block is destroyed.
 */
#include "boxbeam/box_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qw::box {

namespace {

std::string fit(std::string s, int w) {
  // A value too wide for its field becomes w asterisks: edit_i(12345, 3) gives "***".
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string non_finite(Real v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string edit_i(Long v, int w) { return fit(std::to_string(v), w); }

std::string edit_f(Real v, int w, int d) {
  if (!std::isfinite(v)) return fit(non_finite(v), w);
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", d, v);
  std::string s = buf;
  // For example, -0.0004 with d = 2 prints as "-0.00" and becomes "0.00".
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
    s.erase(0, 1);  // a value that rounds to zero is printed without its sign
  if (static_cast<int>(s.size()) > w) {
    // The leading zero of a value below one is the first thing to give way.
    const std::size_t z = s[0] == '-' ? 1 : 0;
    // For example, 0.25 in a field of width 3 with 2 decimals becomes ".25" instead of asterisks.
    if (s.size() > z + 1 && s[z] == '0' && s[z + 1] == '.') s.erase(z, 1);
  }
  return fit(s, w);
}

std::string edit_e(Real v, int w, int d, char letter) {
  if (!std::isfinite(v)) return fit(non_finite(v), w);
  std::string mantissa;
  int exponent = 0;
  if (v == 0.0) {
    mantissa = std::string(static_cast<std::size_t>(d), '0');
  } else {
    // d.ddd E x  ->  0.dddd E x+1, the rounding done by printf.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", d - 1, std::abs(v));
    const std::string s = buf;
    const std::size_t epos = s.find('E');
    for (std::size_t k = 0; k < epos; ++k)
      if (s[k] != '.') mantissa += s[k];
    // For example, 1234.5 with d = 3: "%.2E" gives "1.23E+03", so the mantissa is "123", the
    // exponent is 4, and the result is "0.123E+04".
    exponent = std::atoi(s.c_str() + epos + 1) + 1;
  }
  std::string out = v < 0 ? "-0." : "0.";
  out += mantissa;
  const int mag = std::abs(exponent);
  char ebuf[16];
  if (mag <= 99)
    std::snprintf(ebuf, sizeof ebuf, "%c%c%02d", letter, exponent < 0 ? '-' : '+', mag);
  else
    std::snprintf(ebuf, sizeof ebuf, "%c%03d", exponent < 0 ? '-' : '+', mag);
  out += ebuf;
  return fit(out, w);
}

ReportBlock& ReportBlock::text(std::string_view s) {
  // After x or t the cursor can lie past the end of the line, and the gap is filled with blanks.
  if (line_.size() < pos_) line_.append(pos_ - line_.size(), ' ');
  // Text overwrites what lies at the cursor and extends the line past its end, so t back to an
  // earlier column overwrites characters already written.
  line_.replace(pos_, std::min(s.size(), line_.size() - pos_), s);
  pos_ += s.size();
  return *this;
}

ReportBlock& ReportBlock::nl(int count) {
  for (int k = 0; k < count; ++k) {
    if (os_) *os_ << line_ << '\n';
    line_.clear();
    pos_ = 0;
  }
  return *this;
}

ReportBlock::~ReportBlock() {
  // The last line is written even when empty, so a block always ends with a line end.
  if (os_) *os_ << line_ << '\n';
}

std::string trace_value(Real v) {
  char buf[40];
  // 17 significant digits are enough to distinguish any two doubles.
  std::snprintf(buf, sizeof buf, "%.17G", v);
  return buf;
}

}  // namespace qw::box
