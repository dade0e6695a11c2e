/*
 * Converts between fixed-length texts, character arrays, character codes and integers. A negative
 * count is read as none, and positions past a text's end read as blanks. int2str and str2int
 * report their outcome in istat.
 */
#include "core/text_convert.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "core/int_format.hpp"
#include "core/text.hpp"

namespace qw {

void copys2a(const char* s, char* ca, const Int* n, TextLen s_len) {
  for (std::size_t i = 0, end = count_of(*n); i < end; ++i) ca[i] = char_at(s, s_len, i);
}

void copya2s(const char* ca, char* s, const Int* n, const Int* ext0, const Int* ext1, TextLen s_len) {
  // ca holds ext0 * ext1 characters, and any position beyond that reads as a blank.
  const std::size_t held = count_of(*ext0) * count_of(*ext1);
  for (std::size_t i = 0, end = std::min<std::size_t>(s_len, count_of(*n)); i < end; ++i)
    s[i] = char_at(ca, held, i);
}

void str2ascii(Int* ia, const char* ca, const Int* n, TextLen ca_len) {
  for (std::size_t i = 0, end = count_of(*n); i < end; ++i)
    ia[i] = static_cast<unsigned char>(char_at(ca, ca_len, i));
}

void int2str(const Int* integ, char* ca, Int* istat, const Int* n, TextLen ca_len) {
  const std::string digits = edit_integer(*integ, 0, -1);
  if (digits.size() > ca_len) {
    std::fill(ca, ca + ca_len, '*');
    *istat = kTextTooShort;
    return;
  }
  // The digits are left-adjusted in ca and padded with blanks.
  set_text(ca, ca_len, digits);
  *istat = kTextOk;
}

void str2int(const char* ca, Int* integ, Int* istat, TextLen ca_len) {
  const std::string_view s = text(ca, ca_len);
  auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  auto ends_value = [&](char c) { return is_blank(c) || c == ',' || c == '/'; };

  *integ = 0;
  std::size_t p = 0;
  while (p < s.size() && is_blank(s[p])) ++p;
  // An empty field, or one that begins with a comma or slash, gives kTextNoValue and leaves integ
  // at 0.
  if (p == s.size() || s[p] == ',' || s[p] == '/') {
    *istat = kTextNoValue;
    return;
  }
  const bool negative = s[p] == '-';
  if (s[p] == '+' || s[p] == '-') ++p;
  Long value = 0;
  std::size_t digits = 0;
  // A blank, tab, comma or slash ends the digits, so "12,5" reads as 12.
  for (; p < s.size() && !ends_value(s[p]); ++p, ++digits) {
    if (s[p] < '0' || s[p] > '9') {
      *istat = kTextNotInteger;
      return;
    }
    // Capping at 2^40 keeps value * 10 from overflowing however many digits follow.
    value = std::min<Long>(value * 10 + (s[p] - '0'), Long{1} << 40);
  }
  // A lone sign such as "-" or "+," has no digits.
  if (digits == 0) {
    *istat = kTextNotInteger;
    return;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<Int>::max() || value < std::numeric_limits<Int>::min()) {
    *istat = kTextOutOfRange;
    return;
  }
  *integ = static_cast<Int>(value);
  *istat = kTextOk;
}

}  // namespace qw
