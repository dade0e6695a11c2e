#include "core/strings.hpp"

#include <algorithm>
#include <cctype>

#include "core/text.hpp"

namespace qw {

namespace {
// Characters beyond a text's length count as blanks.
inline char at(const char* s, TextLen len, std::size_t i) { return i < len ? s[i] : ' '; }
inline char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

Logical match(const char* a, const char* b, TextLen la, TextLen lb) {
  const auto ta = rtrim(text(a, la)), tb = rtrim(text(b, lb));
  if (ta.size() != tb.size()) return 0;
  for (std::size_t i = 0; i < ta.size(); ++i)
    if (lower(ta[i]) != lower(tb[i])) return 0;
  return 1;
}

void lowercase(char* result, const char* s, const Int* n, TextLen result_len, TextLen s_len) {
  const std::size_t count = std::min<std::size_t>(result_len, std::max<Int>(*n, 0));
  for (std::size_t i = 0; i < count; ++i) result[i] = lower(at(s, s_len, i));
  for (std::size_t i = count; i < result_len; ++i) result[i] = ' ';
}

}  // namespace qw
