/*
 * Parses an integer edit format into items and writes single integers through them. int2aformat
 * lays a column-major integer array out as one blank-padded text. It parses the format once and
 * checks the requested count against the array extents. For each entry it calls format_one, which
 * sizes each integer field with field_width before building it, so an overlong piece is refused
 * rather than written. Each accepted piece loses its blanks and is appended after the trimmed text
 * so far, packing values to the left up to the buffer length.
 */
#include "core/int_format.hpp"

#include <algorithm>
#include <limits>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/text.hpp"

namespace qw {

namespace {

// Reads the format text item by item; blanks outside literals are skipped.
class FormatReader {
 public:
  explicit FormatReader(std::string_view f) : f_(f) {}

  std::optional<std::vector<EditItem>> items() {
    // The first non-blank character must open the list; an empty text fails here too.
    if (next() != '(') return std::nullopt;
    std::vector<EditItem> list;
    bool has_integer = false;
    while (true) {
      EditItem item;
      Int repeat = 1;
      // A count is optional; without one repeat stays 1. A counted literal such as 2'x' is refused
      // below.
      const bool counted = number(repeat);
      const char c = next();
      if (!counted && (c == '\'' || c == '"')) {
        if (!literal(c, item.literal)) return std::nullopt;
      } else if ((c == 'I' || c == 'i') && repeat > 0) {
        item.is_integer = has_integer = true;
        if (!number(item.width)) return std::nullopt;
        if (peek() == '.') {
          next();
          if (!number(item.min_digits)) return std::nullopt;
          // With width 0 any m passes, since the field grows to hold it: I3.4 fails, I0.4 is
          // accepted.
          if (item.width > 0 && item.min_digits > item.width) return std::nullopt;
        }
      } else {
        return std::nullopt;  // an empty item or a descriptor other than I and literals
      }
      // Only the first integer item is ever reached by a single value, so a
      // repeat count needs no more than two copies.
      list.insert(list.end(), std::min<Int>(repeat, 2), item);
      const char sep = next();
      if (sep == ')') break;
      if (sep != ',') return std::nullopt;
    }
    // A format of literals only has no place for the value.
    if (!has_integer) return std::nullopt;
    return list;
  }

 private:
  static constexpr char kEnd = '\0';

  void skip_blanks() {
    while (p_ < f_.size() && f_[p_] == ' ') ++p_;
  }
  char peek() {
    skip_blanks();
    return p_ < f_.size() ? f_[p_] : kEnd;
  }
  char next() {
    const char c = peek();
    if (p_ < f_.size()) ++p_;
    return c;
  }

  // Digits, blanks between them ignored; at least one digit, within Int.
  // `out` is left alone when there is none.
  bool number(Int& out) {
    Long value = 0;
    bool any = false;
    for (char c = peek(); c >= '0' && c <= '9'; c = peek()) {
      value = value * 10 + (c - '0');
      // value is a Long, so one more digit of a number still within Int cannot overflow it before
      // this test.
      if (value > std::numeric_limits<Int>::max()) return false;
      any = true;
      ++p_;
    }
    if (any) out = static_cast<Int>(value);
    return any;
  }

  // The characters up to the closing quote; a doubled quote is one quote.
  bool literal(char quote, std::string& out) {
    while (p_ < f_.size()) {
      const char c = f_[p_++];
      if (c != quote) {
        out += c;
      } else if (p_ < f_.size() && f_[p_] == quote) {
        out += quote;
        ++p_;
      } else {
        return true;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  std::string_view f_;
  std::size_t p_ = 0;
};

// Width of the field edit_integer gives, without building it.
std::size_t field_width(Long value, Int width, Int min_digits) {
  if (width > 0) return static_cast<std::size_t>(width);
  const std::string digits = std::to_string(value < 0 ? -value : value);
  // Same length edit_integer gives for width 0: -7 with m = 3 gives 1 + 3 = 4, and 0 with m = 0
  // gives 1, the single blank.
  return (value < 0 ? 1 : 0) + std::max<std::size_t>(digits.size(), std::max<Int>(min_digits, 1));
}

}  // namespace

std::optional<std::vector<EditItem>> parse_integer_format(std::string_view format) {
  return FormatReader(format).items();
}

std::string edit_integer(Long value, Int width, Int min_digits) {
  // Negating in unsigned arithmetic keeps the most negative Long representable.
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  // Only an explicit m = 0 drops the digit of zero; m = -1 (not given) still writes 0.
  std::string digits = (magnitude == 0 && min_digits == 0) ? std::string() : std::to_string(magnitude);
  if (min_digits > 0 && digits.size() < static_cast<std::size_t>(min_digits))
    digits.insert(0, static_cast<std::size_t>(min_digits) - digits.size(), '0');
  const std::string field = (value < 0 ? "-" : "") + digits;
  // An empty field (zero under I0.0) becomes one blank.
  if (width <= 0) return field.empty() ? std::string(" ") : field;
  const auto w = static_cast<std::size_t>(width);
  // 1234 under I3 gives ***.
  if (field.size() > w) return std::string(w, '*');
  return std::string(w - field.size(), ' ') + field;
}

std::optional<std::string> format_one(const std::vector<EditItem>& items, Long value, std::size_t limit) {
  std::string out;
  bool written = false;
  for (const EditItem& item : items) {
    if (item.is_integer) {
      // Literals after the integer item are written up to the next integer item, where the loop
      // stops.
      if (written) break;  // no second value to write
      written = true;
      if (out.size() + field_width(value, item.width, item.min_digits) > limit) return std::nullopt;
      out += edit_integer(value, item.width, item.min_digits);
    } else {
      if (out.size() + item.literal.size() > limit) return std::nullopt;
      out += item.literal;
    }
  }
  return out;
}

void int2aformat(char* j2s, const Int* jrray, const char* aw, const Int* jmax, const Int* sout,
                 const Int* n, const Int* m, const Int* ext0, const Int* ext1, TextLen j2s_len,
                 TextLen aw_len) {
  // Blanking first makes every early return below leave j2s blank.
  std::fill(j2s, j2s + j2s_len, ' ');
  const auto items = parse_integer_format(text(aw, aw_len));
  if (!items) {
    record_error(kError, "Invalid integer edit format %S.", " Text left blank.", {0, 0}, {0.0, 0.0},
                 rtrim(text(aw, aw_len)));
    return;
  }
  const Int rows = std::max<Int>(*n, 0), cols = std::max<Int>(*m, 0);
  // Products are taken in Long so that large extents do not overflow Int; negative extents count
  // as zero.
  if (Long{rows} * cols > Long{std::max<Int>(*ext0, 0)} * std::max<Int>(*ext1, 0)) {
    record_error(kError, "Asked for more integers than the array holds.", " Text left blank.",
                 {*n, *m});
    return;
  }

  const auto a = mat(jrray, rows, cols);
  const std::size_t field = count_of(*jmax);
  // Output stops at the smaller of the buffer length and sout.
  const std::size_t width = std::min<std::size_t>(j2s_len, count_of(*sout));
  std::size_t used = 0;  // trimmed length of j2s
  // Columns outermost, following the column-major layout of jrray.
  for (Int i = 1; i <= cols; ++i) {
    for (Int j = 1; j <= rows; ++j) {
      const auto written = format_one(*items, a(j, i), field);
      if (!written)
        record_error(kError, "Formatted integer does not fit its text field.", " Asterisks written.",
                     {a(j, i), *jmax});
      const std::string piece = written ? *written : std::string(field, '*');

      // Left-adjusted, appended after the trimmed text so far, cut to width.
      const std::string_view body = rtrim(std::string_view(piece).substr(
          std::min(piece.find_first_not_of(' '), piece.size())));
      const std::size_t end = std::min(width, used + body.size());
      std::copy(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(end - used), j2s + used);
      // used becomes the trimmed length, so (I0,', ') over 1 and 2 yields 1,2, with no blank
      // between.
      used = rtrim(text(j2s, end)).size();
    }
  }
}

}  // namespace qw
