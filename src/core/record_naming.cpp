#include "core/record_naming.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/text.hpp"

namespace qw {

namespace {

// Letters in lower case, underscores left out.
std::string squeezed(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The length of `s` without the trailing characters of `set`.
std::size_t without_trailing(std::string_view s, std::string_view set) {
  std::size_t n = s.size();
  while (n > 0 && set.find(s[n - 1]) != std::string_view::npos) --n;
  return n;
}

// The punctuation that ends a sentence, and what a cut leaves open.
constexpr std::string_view kSentenceEnd = ".!?";
constexpr std::string_view kOpenEnd = ",;: ";

bool ends_sentence_char(char c) { return kSentenceEnd.find(c) != std::string_view::npos; }

// The end (past its closing punctuation) of the first sentence of `s` that
// ends at or after `from`: punctuation of kSentenceEnd followed by a blank
// or the end of the text ("props(5)." ends one, "1.5" and "x.y" do not);
// the length of `s` when none ends.
std::size_t sentence_end(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (!ends_sentence_char(s[i])) continue;
    std::size_t j = i;
    while (j < s.size() && ends_sentence_char(s[j])) ++j;
    if (j == s.size() || is_blank(s[j])) return j;
    i = j - 1;
  }
  return s.size();
}

// Whether the advice after `what` is a sentence of its own (" Check ndi.",
// "Read operation exited with an error.") rather than the rest of the
// description's sentence (" at least two are needed.", " in Crit."): the
// description has ended its sentence, or it leaves no clause open and the
// advice begins with a capital letter.
bool advice_stands_alone(std::string_view what, std::string_view advice) {
  if (what.empty()) return false;
  if (ends_sentence_char(what.back())) return true;
  if (kOpenEnd.find(what.back()) != std::string_view::npos) return false;
  const std::size_t first = advice.find_first_not_of(' ');
  return first != std::string_view::npos && std::isupper(static_cast<unsigned char>(advice[first])) != 0;
}

// A message taken apart: the description's words and the punctuation that
// ends it, then the sentences of the advice, each with its leading blank.
struct Parts {
  std::string_view words, stop;
  std::vector<std::string_view> sentences;
};

// The end of the last sentence that `what` ends before its own end (0 when
// it ends none): "Error: Default case in GetdAngle. P" ends one after
// "GetdAngle.".
std::size_t last_sentence_end(std::string_view what) {
  std::size_t last = 0;
  for (std::size_t end = sentence_end(what, 0); end < what.size(); end = sentence_end(what, end)) last = end;
  return last;
}

Parts split(const RecordMessage& m) {
  const std::string_view text = rtrim(m.text);
  const std::size_t split_at = std::min(m.what_end, text.size());
  const std::string_view what = rtrim(text.substr(0, split_at));
  const std::string_view advice = text.substr(split_at);
  // Where the description ends and the sentences of advice begin.
  std::size_t described = text.size(), advised = text.size();
  if (!rtrim(advice).empty()) {
    if (advice_stands_alone(what, advice)) {
      described = what.size();
      advised = split_at;
    } else if (const std::size_t ended = last_sentence_end(what); ended > 0) {
      // The sentence the advice goes on with is advice too.
      described = advised = ended;
    } else {
      described = advised = sentence_end(text, split_at);
    }
  }
  Parts p;
  const std::string_view description = text.substr(0, described);
  const std::size_t words = without_trailing(description, kSentenceEnd);
  p.words = description.substr(0, words);
  p.stop = description.substr(words);
  for (std::size_t at = advised; at < text.size();) {
    const std::size_t end = sentence_end(text, at);
    p.sentences.push_back(text.substr(at, end - at));
    at = end;
  }
  return p;
}

// Appends to `out` as many whole sentences of the advice as fit within
// `limit`; the number appended. `separate` ends what `out` holds with ". "
// before a first sentence that would otherwise run on from it (documented
// texts joined without a blank, "... GetDataPoints" and "Read operation
// ...", once a name stands between them).
std::size_t add_advice(std::string& out, const Parts& p, std::size_t limit, bool separate) {
  constexpr std::string_view kSeparator = ". ";
  std::size_t kept = 0;
  for (std::string_view s : p.sentences) {
    const bool stop = separate && kept == 0 && !s.empty() && std::isalnum(static_cast<unsigned char>(s.front()));
    if (out.size() + (stop ? kSeparator.size() : 0) + s.size() > limit) break;
    if (stop) out.append(kSeparator);
    out.append(s);
    ++kept;
  }
  return kept;
}

// The description's words cut at a blank to leave room for kCutMark within
// `room` characters, the clause the cut leaves open closed, and the mark.
std::string cut_description(std::string_view words, std::size_t room) {
  const std::size_t fit = room > kCutMark.size() ? room - kCutMark.size() : 0;
  std::size_t n = std::min(fit, words.size());
  if (n < words.size()) {
    std::size_t blank = n;
    while (blank > 0 && !is_blank(words[blank])) --blank;
    if (blank > 0) n = blank;  // a single word too long is cut where it must
  }
  std::string_view kept = words.substr(0, n);
  kept = kept.substr(0, without_trailing(kept, kOpenEnd));
  std::string out(kept);
  out.append(kCutMark.substr(0, std::min(kCutMark.size(), room)));
  return out;
}

// Whether `word` is the name or path of one of the job's files, or their
// extension alone (".pes or .inp"): the card files, the solver's input deck,
// model data, message file and Gauss-point report.
bool job_file(std::string_view word) {
  const std::size_t dot = word.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext(word.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view known : {"qwl", "pes", "inp", "dat", "msg", "rst"})
    if (ext == known) return true;
  return false;
}

}  // namespace

bool names_routine(std::string_view message, std::string_view routine) {
  return squeezed(message).find(squeezed(routine)) != std::string::npos;
}

bool names_file_place(std::string_view message) {
  // Begins with the file, up to the first blank, comma or colon, followed by
  // a colon or " line <n>".
  std::size_t end = 0;
  while (end < message.size() && !is_blank(message[end]) && message[end] != ',' && message[end] != ':') ++end;
  if (job_file(message.substr(0, end))) {
    const std::string_view rest = message.substr(end);
    constexpr std::string_view line = " line ";
    if (!rest.empty() && rest.front() == ':') return true;
    if (rest.size() > line.size() && rest.substr(0, line.size()) == line &&
        std::isdigit(static_cast<unsigned char>(rest[line.size()])))
      return true;
  }
  // Ends with the file ("No section card .../job/SectionCard.qwl").
  const std::string_view text = rtrim(message);
  std::size_t start = text.size();
  while (start > 0 && !is_blank(text[start - 1])) --start;
  return job_file(text.substr(start));
}

RecordMessage within(const RecordMessage& m, std::size_t limit) {
  const Parts p = split(m);
  RecordMessage out;
  if (p.words.size() + p.stop.size() > limit) {
    out.text = cut_description(p.words, limit);
  } else {
    out.text.append(p.words).append(p.stop);
    add_advice(out.text, p, limit, false);
  }
  out.what_end = std::min(p.words.size() + p.stop.size(), out.text.size());
  return out;
}

RecordMessage with_caller(const RecordMessage& m, std::string_view routine, std::size_t limit) {
  const Parts p = split(m);
  // ", called by <routine>" after the description's words, ahead of its closing punctuation.
  RecordMessage after;
  after.text.append(p.words).append(", called by ").append(routine).append(p.stop);
  after.what_end = after.text.size();
  // "<routine>: " first.
  RecordMessage first;
  first.text.append(routine).append(": ").append(p.words).append(p.stop);
  first.what_end = first.text.size();

  const bool after_fits = after.text.size() <= limit, first_fits = first.text.size() <= limit;
  const std::size_t kept_after = after_fits ? add_advice(after.text, p, limit, p.stop.empty()) : 0;
  const std::size_t kept_first = first_fits ? add_advice(first.text, p, limit, false) : 0;
  if (after_fits && kept_after >= kept_first) return after;
  if (first_fits) return first;
  // Neither holds the description beside the name: the description whole.
  return within(m, limit);
}

RecordMessage with_names(const RecordMessage& m, std::span<const std::string> names) {
  constexpr std::string_view placeholder = "%S";
  RecordMessage out;
  std::size_t from = 0, what_end = m.what_end;
  for (const std::string& name : names) {
    const std::size_t at = m.text.find(placeholder, from);
    if (at == std::string::npos) break;
    const std::string_view filled = name.empty() ? placeholder : std::string_view(name);
    out.text.append(m.text, from, at - from).append(filled);
    if (at + placeholder.size() <= m.what_end) what_end = what_end + filled.size() - placeholder.size();
    from = at + placeholder.size();
  }
  out.text.append(m.text, from, std::string::npos);
  out.what_end = std::min(what_end, out.text.size());
  return out;
}

}  // namespace qw
