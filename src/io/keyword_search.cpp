#include "io/keyword_search.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/error_record.hpp"
#include "core/text.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"

namespace qw {
namespace {

constexpr const char* kReadAdvice = "Read operation exited with an error.";

// A text as keywords are compared: letter case ignored, tabs read as blanks,
// leading blanks removed, blanks right after a leading "+" or "++" read as
// none and each other run of blanks read as one ("++ Begin  Section" is
// "++begin section").
std::string folded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pluses = true;  // still in the text's leading pluses
  for (char c : text) {
    c = c == '\t' ? ' ' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (c == ' ' && (pluses || out.back() == ' ')) continue;
    pluses = pluses && c == '+';
    out += c;
  }
  return out;
}

// Whether the folded line begins with the first lkey characters of the
// keyword `key`, already folded; positions beyond either text read as blanks.
bool begins_with(const std::string& line, const std::string& key, Int lkey) {
  const std::string text = folded(line);
  // Beyond both texts everything compares blank against blank.
  const std::size_t n = std::min<std::size_t>(count_of(lkey), std::max(text.size(), key.size()));
  for (std::size_t i = 0; i < n; ++i) {
    if (char_at(text.data(), text.size(), i) != char_at(key.data(), key.size(), i)) return false;
  }
  return true;
}

}  // namespace

Logical get2nextkey(const Int* fileid, const Int* dirflag, const char* keyword, const Int* lkey,
                    const Int* ulimit, const Int* returnkey, TextLen keyword_len) {
  const bool backward = *dirflag == -1;
  const bool return_key = opt(returnkey, 0) == 1;
  bool found = false, end_met = false, first_line_seen = false;
  const std::string key = folded(std::string_view(keyword, keyword_len));
  std::string line;
  for (Int i = 1; i <= *ulimit; ++i) {
    bool first_line = false;
    if (backward) {
      step_back(*fileid);
      step_back(*fileid);
      first_line = at_start(*fileid);
    }
    const LineRead status = read_line(*fileid, line, 0);
    if (status == LineRead::error) {
      record_error(kError, "Error: Error in Get2NextKey", kReadAdvice);
      return 0;
    }
    if (status == LineRead::end) {
      end_met = true;
      break;
    }
    if (begins_with(line, key, *lkey)) {
      found = true;
      break;
    }
    // At the start of the file every further pass examines the first line
    // again, with the same outcome and the same position.
    if (first_line) {
      if (first_line_seen) break;
      first_line_seen = true;
    }
  }
  if (return_key) step_back(*fileid);
  return (found && !end_met) ? 1 : 0;
}

Int getnumberofkeywords(const Int* fileid, const char* keyword, const Int* lkey, const Logical* rwd,
                        TextLen keyword_len) {
  Int count = 0;
  const std::string key = folded(std::string_view(keyword, keyword_len));
  std::string line;
  for (;;) {
    const LineRead status = read_line(*fileid, line, 0);
    if (status == LineRead::end) break;
    if (status == LineRead::error) {
      record_error(kError, "Error: Error in GetNumberOfKeywords", kReadAdvice);
      return count;
    }
    if (begins_with(line, key, *lkey)) ++count;
  }
  if (truth(rwd, true)) rewind_unit(*fileid);
  return count;
}

Int GetFileLength(const Int* fileid, const Logical* rwd) {
  Int count = 0;
  std::string line;
  for (;;) {
    const LineRead status = read_line(*fileid, line, 0);
    if (status == LineRead::end) break;
    if (status == LineRead::error) {
      record_error(kError, "Error: Error in GetFileLength", kReadAdvice);
      return count;
    }
    ++count;
  }
  if (truth(rwd, true)) rewind_unit(*fileid);
  return count;
}

void RewindFile(const Int* fileid, const Int* nrwd) {
  // Past the start of the file a step back changes nothing, so stop there.
  for (Int i = 0; i < *nrwd; ++i) {
    if (!step_back(*fileid)) break;
  }
}

}  // namespace qw
