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

// What a message is made of beside its text: where its description ends
// (the advice follows), the names its "%S" placeholders stand for, and
// whether it is the caller's own (xerr called with pyerr).
struct MessageParts {
  std::size_t what_end = kMessageLength;
  std::string names[2];
  bool callers_own = false;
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

void set_record_message(const RecordMessage& m) {
  set_text(er::errstring, sizeof er::errstring, m.text);
  record_parts.what_end = m.what_end;
}

// ", called by <name>" on the record's message, unless it names the routine
// or a place in one of the job's files.
void name_on_record(std::string_view name) {
  const std::string_view message = record_message();
  if (name.empty() || names_routine(message, name) || names_file_place(message)) return;
  set_record_message(with_caller({std::string(message), std::min(record_parts.what_end, message.size())}, name,
                                 kMessageLength));
}

}  // namespace

CallerName::CallerName(std::string_view name) : name_(name), start_(records_written()) {}

CallerName::~CallerName() {
  if (records_written() == start_ || er::errstat == 0) return;
  try {
    name_on_record(name_);
  } catch (const std::bad_alloc&) {
    // The record keeps the message as written.
  }
}

void name_call_on_record(std::string_view routine) {
  if (!record_held) return;
  try {
    const std::string_view message = record_message();
    if (message.find("%S") != std::string_view::npos)
      set_record_message(with_names({std::string(message), std::min(record_parts.what_end, message.size())},
                                    record_parts.names, kMessageLength));
    if (!record_parts.callers_own) name_on_record(routine);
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
  std::string joined(rtrim(what.substr(0, std::min<std::size_t>(what.size(), kMessageLength))));
  MessageParts parts;
  parts.what_end = std::min(joined.size(), kMessageLength);
  parts.names[0] = std::string(name);  // the whole name: its first 8 characters go into the codes
  joined.append(advice.substr(0, std::min<std::size_t>(advice.size(), kMessageLength)));
  set_text(msg, sizeof msg, joined);

  Int codes[16] = {};
  if (!name.empty()) {
    for (int k = 0; k < 8; ++k)
      codes[k] = k < static_cast<int>(name.size()) ? static_cast<unsigned char>(name[k]) : 32;
  }
  take(level, msg, sizeof msg, intv.data(), 2, realv.data(), 2, codes, 8, 2, std::move(parts));
}

}  // namespace qw
