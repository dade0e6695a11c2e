#include "core/record_naming.hpp"

#include <algorithm>
#include <cctype>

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

// The advice `s` within `room` characters: the whole sentences of it that
// fit (a stump of advice would mislead), trailing blanks removed.
std::string_view whole_sentences(std::string_view s, std::size_t room) {
  if (s.size() <= room) return s;
  const auto ends_sentence = [&](std::size_t n) {
    return kSentenceEnd.find(s[n - 1]) != std::string_view::npos && (n == s.size() || s[n] == ' ');
  };
  std::size_t cut = room;
  while (cut > 0 && !ends_sentence(cut)) --cut;
  return rtrim(s.substr(0, cut));
}

// The first `room` characters of the description `s`, cut at a blank and
// without the little words a cut leaves dangling ("props(5) of the"); a
// single word is cut where it must.
std::string_view cut_description(std::string_view s, std::size_t room) {
  if (s.size() <= room) return s;
  std::size_t cut = room;
  while (cut > 0 && s[cut] != ' ' && s[cut - 1] != ' ') --cut;
  std::string_view kept = rtrim(s.substr(0, cut));
  if (kept.empty()) return s.substr(0, room);
  for (;;) {
    const std::size_t blank = kept.rfind(' ');
    if (blank == std::string_view::npos) break;
    std::string word(kept.substr(blank + 1));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::string_view kLittle[] = {"a", "an", "and", "are", "at", "by", "for", "from", "in",
                                                   "is", "of", "on", "or", "please", "the", "to", "with"};
    if (std::find(std::begin(kLittle), std::end(kLittle), word) == std::end(kLittle)) break;
    kept = rtrim(kept.substr(0, blank));
  }
  return kept;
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

RecordMessage with_caller(const RecordMessage& m, std::string_view routine, std::size_t limit) {
  const std::string_view text = rtrim(m.text);
  const std::size_t split = std::min(m.what_end, text.size());
  const std::string_view what = rtrim(text.substr(0, split));
  const std::string_view advice = text.substr(split);
  // The description, the punctuation that ends it and the advice after it.
  // Where the advice is a sentence of its own, the name follows the
  // description's sentence; otherwise (" in Crit." goes on with the
  // description) it comes last.
  std::string_view desc, stop, after;
  const std::size_t what_kept = without_trailing(what, kSentenceEnd);
  if (!rtrim(advice).empty() && what_kept < what.size()) {
    desc = what.substr(0, what_kept);
    stop = what.substr(what_kept);
    after = advice;
  } else {
    const std::size_t kept = without_trailing(text, kSentenceEnd);
    desc = text.substr(0, kept);
    stop = text.substr(kept);
  }
  const std::string insert = ", called by " + std::string(routine);
  const std::string prefix = std::string(routine) + ": ";
  const auto room = [&](std::size_t used) { return used < limit ? limit - used : 0; };

  RecordMessage out;
  out.text.reserve(limit);
  if (desc.size() + insert.size() + stop.size() <= limit) {
    // ", called by <routine>" after the whole description, as much of the advice as fits.
    out.text.append(desc).append(insert);
    out.what_end = out.text.size();
    out.text.append(stop);
    out.text.append(whole_sentences(after, room(out.text.size())));
  } else if (prefix.size() + desc.size() <= limit) {
    // The routine first keeps the whole description (its closing stop too, where it fits).
    out.text.append(prefix).append(desc);
    out.what_end = out.text.size();
    if (out.text.size() + stop.size() <= limit) {
      out.text.append(stop);
      out.text.append(whole_sentences(after, room(out.text.size())));
    }
  } else {
    // The routine first and the description cut where the record ends.
    out.text.append(prefix).append(cut_description(desc, room(prefix.size())));
    out.text.resize(without_trailing(out.text, kOpenEnd));
    out.what_end = out.text.size();
  }
  if (out.text.size() > limit) out.text.resize(limit);  // a name longer than the record itself
  out.what_end = std::min(out.what_end, out.text.size());
  return out;
}

RecordMessage with_names(const RecordMessage& m, std::span<const std::string> names, std::size_t limit) {
  constexpr std::string_view placeholder = "%S";
  const bool advice = m.what_end < m.text.size();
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
  if (out.text.size() > limit) out.text.resize(limit);
  out.what_end = advice ? std::min(what_end, out.text.size()) : out.text.size();
  return out;
}

}  // namespace qw
