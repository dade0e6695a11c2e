#include "core/error_record.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/abort.hpp"
#include "core/byte_copy.hpp"
#include "core/record_naming.hpp"
#include "core/records/error.hpp"
#include "core/text.hpp"

namespace qw {

namespace er = errorhandling;

namespace {

// Errors met by the recording calls, and the watches that keep them out of
// the record.
unsigned long long errors_met = 0;
// Those of level kError or graver that no watch kept out of the record.
unsigned long long errors_met_at_error_level = 0;
int watches_not_recording = 0;

// What a message is made of: its whole text (the record holds its first 80
// characters), where its description ends (the advice follows), the names
// its "%S" placeholders stand for, and whether it is the caller's own (xerr
// called with pyerr).
struct MessageParts {
  std::string text;
  std::size_t what_end = 0;
  std::string names[2];
  bool callers_own = false;
  // The message as it stood before a host entry named itself on it, for the
  // binding engine, which names the routine its caller called instead.
  bool entry_named = false;
  RecordMessage before_entry;
};

// The first note met under the holds, as the record would have taken it.
struct HeldNote {
  bool held = false;
  Int level = 0;
  std::string message;
  std::vector<Int> intv, asciim;
  std::vector<Real> realv;
  Int rows = 0, cols = 0;
  MessageParts parts;
};
int note_holds = 0;
HeldNote held_note;
// The parts of the message the record holds, and whether the record still
// holds it (no clearing since it was written).
MessageParts record_parts;
bool record_held = false;

// The name in column `col` (from 0) of a character-code matrix: its codes up
// to the first that is no printable character, trailing blanks removed.
std::string code_name(const Int* asciim, Int rows, Int cols, Int col) {
  std::string name;
  if (col >= cols) return name;
  for (Int k = 0; k < std::min<Int>(8, rows); ++k) {
    const Int c = asciim[k + col * rows];
    if (c < 32 || c > 126) break;
    name += static_cast<char>(c);
  }
  return std::string(rtrim(name));
}

void write_record(Int level, const char* message, std::size_t len, const Int* intv, Int ni, const Real* realv,
                  Int nr, const Int* asciim, Int rows, Int cols, MessageParts parts) {
  const Int keep = std::min<Int>(8, rows);
  ++detail::records_written;
  detail::record_pending = true;
  record_parts = std::move(parts);
  record_held = true;
  er::errintv.release();
  er::errrealv.release();
  er::errasciim.release();
  er::errintv.allocate(ni);
  er::errrealv.allocate(nr);
  er::errasciim.allocate(keep, cols);

  er::errstat = level;
  std::memset(er::errstring, ' ', sizeof er::errstring);
  copy_bytes(er::errstring, message, len);

  std::copy(intv, intv + ni, er::errintv.data());
  std::copy(realv, realv + nr, er::errrealv.data());
  for (Int j = 1; j <= cols; ++j)
    for (Int k = 1; k <= keep; ++k) er::errasciim(k, j) = asciim[(k - 1) + (j - 1) * rows];
}

}  // namespace

NoteHold::NoteHold() { ++note_holds; }

NoteHold::~NoteHold() {
  if (--note_holds > 0) return;
  HeldNote note = std::move(held_note);
  held_note = HeldNote{};
  if (!note.held || er::errstat != 0) return;
  write_record(note.level, note.message.data(), note.message.size(), note.intv.data(),
               static_cast<Int>(note.intv.size()), note.realv.data(), static_cast<Int>(note.realv.size()),
               note.asciim.data(), note.rows, note.cols, std::move(note.parts));
}

namespace {

std::string_view record_message() { return rtrim(std::string_view(er::errstring, sizeof er::errstring)); }

// The record's message whole: the text it was made from while the record
// still shows it (a host may have assigned the record meanwhile), else what
// the record shows.
RecordMessage whole_message() {
  const std::string_view shown = record_message();
  const std::string_view made = record_parts.text;
  if (rtrim(made.substr(0, std::min(made.size(), kMessageLength))) == shown)
    return {std::string(made), std::min(record_parts.what_end, made.size())};
  return {std::string(shown), shown.size()};
}

void set_record_message(RecordMessage m) {
  set_text(er::errstring, sizeof er::errstring, m.text);
  record_parts.text = std::move(m.text);
  record_parts.what_end = m.what_end;
}

// The message within the record naming `name`, unless it names the routine
// or a place in one of the job's files; false when it names one of them
// (the message is then left for the caller to fit).
bool name_on_record(std::string_view name, const RecordMessage& message) {
  if (name.empty()) return false;
  const RecordMessage kept = within(message, kMessageLength);
  if (names_routine(kept.text, name) || names_file_place(kept.text)) return false;
  set_record_message(with_caller(message, name, kMessageLength));
  return true;
}

}  // namespace

namespace {
// Host entries alive: only the outermost names itself.
int host_entries = 0;
}  // namespace

HostEntry::HostEntry(std::string_view name)
    : name_(name), start_(records_written()), outermost_(host_entries++ == 0) {}

HostEntry::~HostEntry() {
  --host_entries;
  if (!outermost_ || records_written() == start_ || er::errstat == 0) return;
  try {
    RecordMessage before = whole_message();
    if (name_on_record(name_, before)) {
      record_parts.entry_named = true;
      record_parts.before_entry = std::move(before);
    }
  } catch (const std::bad_alloc&) {
    // The record keeps the message as written.
  }
}

CallerName::CallerName(std::string_view name) : name_(name), start_(records_written()) {}

CallerName::~CallerName() {
  if (records_written() == start_ || er::errstat == 0) return;
  try {
    name_on_record(name_, whole_message());
  } catch (const std::bad_alloc&) {
    // The record keeps the message as written.
  }
}

void name_call_on_record(std::string_view routine) {
  detail::record_pending = false;
  if (!record_held) return;
  try {
    // A host entry's name gives way to the routine's Python name.
    RecordMessage message = record_parts.entry_named ? std::move(record_parts.before_entry) : whole_message();
    record_parts.entry_named = false;
    if (message.text.find("%S") != std::string::npos) message = with_names(message, record_parts.names);
    if (record_parts.callers_own) {
      set_record_message(std::move(message));  // the caller's own words, cut where the record ends
    } else if (!name_on_record(routine, message)) {
      set_record_message(within(message, kMessageLength));
    }
  } catch (const std::bad_alloc&) {
    // The record keeps the message as written.
  }
}

ErrorWatch::ErrorWatch(bool record)
    : start_(errors_met), start_errors_(errors_met_at_error_level), record_(record) {
  if (!record_) ++watches_not_recording;
}

ErrorWatch::~ErrorWatch() {
  if (!record_) --watches_not_recording;
}

bool ErrorWatch::met() const { return errors_met != start_; }

bool ErrorWatch::met_error() const { return errors_met_at_error_level != start_errors_; }

namespace {

// A recording: the first error is kept, a note under a hold is held.
void take(Int lop, const char* xerrmsg, std::size_t len, const Int* intv, Int nintv, const Real* realv,
          Int nrealv, const Int* asciim, Int nrows, Int ncols, MessageParts parts) {
  ++errors_met;
  if (lop <= kError && watches_not_recording == 0) ++errors_met_at_error_level;
  if (er::errstat != 0 || watches_not_recording > 0) return;

  const Int ni = std::max<Int>(nintv, 0);
  const Int nr = std::max<Int>(nrealv, 0);
  const Int rows = std::max<Int>(nrows, 0);
  const Int cols = std::max<Int>(ncols, 0);
  if (lop == kNote && note_holds > 0) {
    if (held_note.held) return;
    held_note.held = true;
    held_note.level = lop;
    held_note.message.assign(xerrmsg, len);
    held_note.intv.assign(intv, intv + ni);
    held_note.realv.assign(realv, realv + nr);
    held_note.asciim.assign(asciim, asciim + static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    held_note.rows = rows;
    held_note.cols = cols;
    held_note.parts = std::move(parts);
    return;
  }
  write_record(lop, xerrmsg, len, intv, ni, realv, nr, asciim, rows, cols, std::move(parts));
}

}  // namespace

void xerr(const Int* lop, const char* xerrmsg, const Int* intv, const Real* realv,
          const Int* asciim, const Int* pyerr, const Int* nintv, const Int* nrealv,
          const Int* nrows, const Int* ncols, TextLen xerrmsg_len) {
  const std::size_t len = std::min<std::size_t>(xerrmsg_len, sizeof er::errstring);
  if (pyerr && *pyerr == 0) {
    // The stand-alone library stops here; the host gets the message as an error.
    char line[sizeof er::errstring + 3];
    std::memset(line, ' ', sizeof line);
    copy_bytes(line + 1, xerrmsg, len);
    line[sizeof er::errstring + 1] = '\n';
    std::fwrite(line, 1, sizeof er::errstring + 2, stdout);
    std::fflush(stdout);
    throw Abort(std::string(rtrim(std::string_view(xerrmsg, len))));
  }
  MessageParts parts;
  parts.text = rtrim(std::string_view(xerrmsg, len));
  parts.what_end = parts.text.size();
  parts.callers_own = pyerr != nullptr;
  const Int rows = std::max<Int>(*nrows, 0), cols = std::max<Int>(*ncols, 0);
  parts.names[0] = code_name(asciim, rows, cols, 0);
  parts.names[1] = code_name(asciim, rows, cols, 1);
  take(*lop, xerrmsg, len, intv, *nintv, realv, *nrealv, asciim, rows, cols, std::move(parts));
}

void rsxerr(Int* reset, const Logical* lop) {
  *reset = 0;
  if (!(lop && *lop)) return;
  er::errstat = 0;
  *reset = 1;
  record_held = false;
  er::errintv.release();
  er::errrealv.release();
  er::errasciim.release();
}

void record_error(Int level, std::string_view what, std::string_view advice,
                  std::array<Int, 2> intv, std::array<Real, 2> realv, std::string_view name) {
  char msg[kMessageLength];
  MessageParts parts;
  parts.text = rtrim(what);
  parts.what_end = parts.text.size();
  parts.text.append(advice);  // whole: the record holds its first 80 characters
  parts.names[0] = std::string(name);  // the whole name: its first 8 characters go into the codes
  set_text(msg, sizeof msg, parts.text);

  Int codes[16] = {};
  if (!name.empty()) {
    for (int k = 0; k < 8; ++k)
      codes[k] = k < static_cast<int>(name.size()) ? static_cast<unsigned char>(name[k]) : 32;
  }
  take(level, msg, sizeof msg, intv.data(), 2, realv.data(), 2, codes, 8, 2, std::move(parts));
}

}  // namespace qw
