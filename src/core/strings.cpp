#include "core/strings.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/array_view.hpp"
#include "core/text.hpp"

namespace qw {

namespace {

constexpr auto npos = std::string_view::npos;

// Only the letters A-Z and a-z change case; every other byte stays as it is,
// whatever the host's locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

// The text without its leading blanks, which reappear at its end.
std::string adjustl(std::string_view s) {
  const std::size_t first = std::min(s.find_first_not_of(' '), s.size());
  std::string out(s.substr(first));
  out.append(first, ' ');
  return out;
}

// Length of s without its trailing blanks (blanks only: a NUL is a character).
std::size_t blank_trimmed_length(std::string_view s) {
  const std::size_t last = s.find_last_not_of(' ');
  return last == npos ? 0 : last + 1;
}

// Writes `src` into dst(1:min(n, dst_len)), blank-padded or cut, and blanks
// dst beyond that up to its own length.
void put(char* dst, TextLen dst_len, Int n, std::string_view src) {
  const std::size_t width = std::min<std::size_t>(dst_len, count_of(n));
  set_text(dst, width, src);
  std::fill(dst + width, dst + dst_len, ' ');
}

template <char (*Convert)(char)>
void convert_case(char* result, const char* s, const Int* n, TextLen result_len, TextLen s_len) {
  const std::size_t count = std::min<std::size_t>(result_len, count_of(*n));
  for (std::size_t i = 0; i < count; ++i) result[i] = Convert(char_at(s, s_len, i));
  std::fill(result + count, result + result_len, ' ');
}

// Replacement in a text of fixed width, without moving the whole text at
// every occurrence: the text is `head` (already rewritten) followed by the
// untouched rest of the original from `src`, cut to the width and padded
// with blanks. The search text ends in a non-blank, so it never reaches into
// the padding.
class Replacer {
 public:
  Replacer(std::string_view original, std::string_view key, std::string_view by)
      : original_(original), key_(key), by_(by) {}

  std::string run(bool single_pass) {
    const std::size_t lt = key_.size();
    for (std::size_t from = 0, p; (p = find(from)) != npos;) {
      replace_at(p);
      from = single_pass ? p + by_.size() : (p + 1 > lt ? p + 1 - lt : 0);
    }
    std::string out = head_;
    out.append(original_.substr(src_, tail_length()));
    out.resize(original_.size(), ' ');
    return out;
  }

 private:
  std::size_t tail_length() const {
    return head_.size() < original_.size()
               ? std::min(original_.size() - src_, original_.size() - head_.size())
               : 0;
  }
  char at(std::size_t k) const { return k < head_.size() ? head_[k] : original_[src_ + k - head_.size()]; }

  // First occurrence at or after `from`: within or across the end of the
  // rewritten part, else in the untouched rest.
  std::size_t find(std::size_t from) const {
    const std::size_t size = head_.size() + tail_length(), lt = key_.size();
    for (std::size_t q = from; q < head_.size() && q + lt <= size; ++q) {
      std::size_t k = 0;
      while (k < lt && at(q + k) == key_[k]) ++k;
      if (k == lt) return q;
    }
    const std::size_t start = src_ + (std::max(from, head_.size()) - head_.size());
    const std::size_t q = original_.substr(0, src_ + tail_length()).find(key_, start);
    return q == npos ? npos : head_.size() + (q - src_);
  }

  void replace_at(std::size_t p) {
    const std::size_t lt = key_.size(), h = head_.size();
    if (p >= h) {  // in the untouched rest
      head_.append(original_.substr(src_, p - h));
      src_ += p - h + lt;
      head_.append(by_);
    } else if (p + lt > h) {  // across the end of the rewritten part
      head_.resize(p);
      head_.append(by_);
      src_ += p + lt - h;
    } else {  // within the rewritten part
      head_.replace(p, lt, by_);
    }
    if (head_.size() >= original_.size()) {  // the rest is cut off
      head_.resize(original_.size());
      src_ = original_.size();
    }
  }

  std::string_view original_, key_, by_;
  std::string head_;
  std::size_t src_ = 0;
};

}  // namespace

void split(char* a, char* b, const char* s, const char* sdelim, const Int* n, TextLen a_len,
           TextLen b_len, TextLen s_len, TextLen sdelim_len) {
  const std::string_view line = text(s, s_len);
  const std::size_t i = line.find(char_at(sdelim, sdelim_len, 0));
  const std::string_view before = i == npos ? line : line.substr(0, i);
  const std::string_view after = i == npos ? std::string_view() : line.substr(i + 1);
  set_text(a, std::min<std::size_t>(a_len, count_of(*n)), before);
  set_text(b, std::min<std::size_t>(b_len, count_of(*n)), after);
}

void extract(char* result, const char* s, const char* startkey, const char* stopkey, const Int* n,
             TextLen result_len, TextLen s_len, TextLen startkey_len, TextLen stopkey_len) {
  const std::string_view line = text(s, s_len);
  const std::string_view start = text(startkey, startkey_len), stop = text(stopkey, stopkey_len);
  const std::size_t ls = rtrim(start).size(), le = rtrim(stop).size();

  // 1-based position after the last start key (its trimmed length past its
  // start); without a start key the search begins at ls, and never before 1.
  const std::size_t last = line.rfind(start);
  const std::size_t istart = std::max<std::size_t>((last == npos ? 0 : last + 1) + ls, 1);

  // j: 1-based position of the stop key in s(istart:), 0 when it is missing.
  const std::string_view rest = istart <= line.size() ? line.substr(istart - 1) : std::string_view();
  const std::size_t found = rest.find(stop);
  const std::size_t j = found == npos ? 0 : found + 1;

  std::string piece;
  for (std::size_t k = 0; k + le < j; ++k) piece += char_at(s, s_len, istart - 1 + k);
  put(result, result_len, *n, adjustl(piece));
}

Logical match(const char* a, const char* b, TextLen la, TextLen lb) {
  return lowered(rtrim(text(a, la))) == lowered(rtrim(text(b, lb)));
}

void lowercase(char* result, const char* s, const Int* n, TextLen result_len, TextLen s_len) {
  convert_case<lower>(result, s, n, result_len, s_len);
}

void uppercase(char* result, const char* s, const Int* n, TextLen result_len, TextLen s_len) {
  convert_case<upper>(result, s, n, result_len, s_len);
}

void translate(const char* s0, char* sout, const Int* codes, const Int* n, const Int* nc,
               TextLen s0_len, TextLen sout_len) {
  // The substitution of every byte; the first row naming a byte wins.
  const Int rows = std::max<Int>(*nc, 0);
  const auto table = mat(codes, rows, 2);
  char to[256];
  bool named[256] = {};
  for (int c = 0; c < 256; ++c) to[c] = static_cast<char>(c);
  for (Int k = 1; k <= rows; ++k) {
    const auto from = static_cast<unsigned char>(table(k, 1));
    if (!named[from]) to[from] = static_cast<char>(table(k, 2));
    named[from] = true;
  }
  const std::size_t count = std::min<std::size_t>(sout_len, count_of(*n));
  for (std::size_t i = 0; i < count; ++i) sout[i] = to[static_cast<unsigned char>(char_at(s0, s0_len, i))];
}

void replacetext(const char* s, const char* text_, const char* rep, char* sout, const Int* nout,
                 TextLen s_len, TextLen text_len, TextLen rep_len, TextLen sout_len) {
  const std::size_t width = std::min<std::size_t>(sout_len, count_of(*nout));
  const std::string_view key = rtrim(text(text_, text_len)), by = rtrim(text(rep, rep_len));
  std::string original(width, ' ');
  set_text(original.data(), width, text(s, s_len));

  // A blank search text leaves the text as it is. A replacement that holds the
  // search text would be found again forever, so then each occurrence is
  // replaced once, left to right. Otherwise the search starts again from the
  // beginning after every replacement, so that occurrences the replacement
  // completes are replaced too.
  const std::string edited = key.empty() ? original : Replacer(original, key, by).run(by.find(key) != npos);
  std::copy(edited.begin(), edited.end(), sout);
  std::fill(sout + width, sout + sout_len, ' ');
}

void reduceblanks(const char* s, char* sout, const Int* nout, TextLen s_len, TextLen sout_len) {
  const std::size_t width = std::min<std::size_t>(sout_len, count_of(*nout));
  const std::string_view line = rtrim(text(s, s_len));
  std::string out;
  for (std::size_t r = 0; r < line.size(); ++r)
    if (!(line[r] == ' ' && r + 1 < line.size() && line[r + 1] == ' ')) out += line[r];
  set_text(sout, width, out);
}

Int tally(const char* s, const char* text_, const Int* csflag, TextLen s_len, TextLen text_len) {
  const std::string_view key = rtrim(text(text_, text_len));
  std::string hay(text(s, s_len)), needle(key);
  if (opt(csflag, 1) != 1) {
    hay = lowered(rtrim(adjustl(hay)));
    needle = lowered(key);
  }
  if (needle.size() > hay.size()) return 0;
  Int count = 0;
  for (std::size_t i = hay.find(needle); i != npos; i = hay.find(needle, i + 1)) ++count;
  return count;
}

Logical occurs(const char* a, const char* b, TextLen a_len, TextLen b_len) {
  const Int ignore_case = 0;
  return tally(a, b, &ignore_case, a_len, b_len) > 0 ? 1 : 0;
}

Int countitems(const char* s0, TextLen s0_len) {
  std::string line;
  for (std::size_t i = 0, end = count_of(clen(s0, s0_len)); i < end; ++i)
    if (s0[i] != '\t') line += s0[i];
  const std::size_t d = blank_trimmed_length(line);
  if (d <= 1) return static_cast<Int>(d);
  Int count = 1;
  for (std::size_t p = 0; p + 1 < d; ++p) {
    const char here = line[p], next = line[p + 1];
    if ((here != ' ' && here != ',' && next == ' ') || next == ',') ++count;
  }
  return count;
}

void ctrim(char* result, const char* s, const Int* n, TextLen result_len, TextLen s_len) {
  put(result, result_len, *n, text(s, count_of(clen_trim(s, s_len))));
}

Int clen_trim(const char* s, TextLen s_len) {
  std::size_t len = blank_trimmed_length(text(s, s_len));
  if (len > 0 && s[len - 1] == '\0') --len;
  return static_cast<Int>(len);
}

Int clen(const char* s, TextLen s_len) {
  const std::size_t len = blank_trimmed_length(text(s, s_len));
  return static_cast<Int>(len > 0 && s[len - 1] == '\0' ? len - 1 : s_len);
}

void spack(const char* s, const char* ex, char* sout, const Int* ns, const Int* nx, TextLen s_len,
           TextLen ex_len, TextLen sout_len) {
  // The first nx characters of ex, read past its end as blanks: the work is
  // bounded by the text itself, whatever nx says.
  bool keep[256] = {};
  const std::size_t wanted = count_of(*nx), held = std::min<std::size_t>(wanted, ex_len);
  for (std::size_t i = 0; i < held; ++i) keep[static_cast<unsigned char>(ex[i])] = true;
  if (wanted > held) keep[static_cast<unsigned char>(' ')] = true;
  std::string kept;
  for (const char c : text(s, s_len))
    if (keep[static_cast<unsigned char>(c)]) kept += c;
  set_text(sout, std::min<std::size_t>(sout_len, count_of(*ns)), kept);
}

void inistringwithcharacter(char* result, const char* ch, const Int* n, TextLen result_len,
                            TextLen ch_len) {
  const std::size_t count = std::min<std::size_t>(result_len, count_of(*n));
  std::fill(result, result + count, char_at(ch, ch_len, 0));
  std::fill(result + count, result + result_len, ' ');
}

}  // namespace qw
