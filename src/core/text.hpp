// Small helpers for blank-padded texts of fixed length.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/byte_copy.hpp"
#include "core/native.hpp"

namespace qw {

// A text without its trailing blanks; trailing NUL bytes count as blanks.
inline std::string_view rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return s.substr(0, n);
}

inline std::string_view text(const char* p, TextLen len) { return std::string_view(p, len); }

// The character at position i (counted from 0) of a text of length `len`;
// positions beyond the text read as blanks.
inline char char_at(const char* p, TextLen len, std::size_t i) { return i < len ? p[i] : ' '; }

// A count given as a signed argument; a negative count is no count.
inline std::size_t count_of(Int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// Copies `src` into the fixed-length text `dst`, cut to `len` and blank-padded.
inline void set_text(char* dst, TextLen len, std::string_view src) {
  const std::size_t n = std::min<std::size_t>(len, src.size());
  copy_bytes(dst, src.data(), n);
  fill_bytes(dst + n, ' ', len - n);
}

}  // namespace qw
