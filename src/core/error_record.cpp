#include "core/error_record.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/abort.hpp"
#include "core/byte_copy.hpp"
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

// The first note met under the holds, as the record would have taken it.
struct HeldNote {
  bool held = false;
  Int level = 0;
  std::string message;
  std::vector<Int> intv, asciim;
  std::vector<Real> realv;
  Int rows = 0, cols = 0;
};
int note_holds = 0;
HeldNote held_note;
// Records written (the record taken anew), for the caller-naming scopes.
unsigned long long records_written = 0;

bool names(std::string_view message, std::string_view name) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(message.begin(), message.end(), name.begin(), name.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != message.end();
}

void write_record(Int level, const char* message, std::size_t len, const Int* intv, Int ni, const Real* realv,
                  Int nr, const Int* asciim, Int rows, Int cols) {
  const Int keep = std::min<Int>(8, rows);
  ++records_written;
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
               note.asciim.data(), note.rows, note.cols);
}

CallerName::CallerName(std::string_view name) : name_(name), start_(records_written) {}

CallerName::~CallerName() {
  if (records_written == start_ || er::errstat == 0 || name_.empty()) return;
  std::string message(rtrim(std::string_view(er::errstring, sizeof er::errstring)));
  if (names(message, name_)) return;
  const bool stop = !message.empty() && message.back() == '.';
  if (stop) message.pop_back();
  const std::string suffix = ", called by " + std::string(name_) + (stop ? "." : "");
  const std::size_t room = suffix.size() < sizeof er::errstring ? sizeof er::errstring - suffix.size() : 0;
  if (message.size() > room) message = std::string(rtrim(std::string_view(message).substr(0, room)));
  message += suffix;
  std::memset(er::errstring, ' ', sizeof er::errstring);
  copy_bytes(er::errstring, message.data(), std::min(message.size(), sizeof er::errstring));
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
  ++errors_met;
  if (*lop <= kError && watches_not_recording == 0) ++errors_met_at_error_level;
  if (er::errstat != 0 || watches_not_recording > 0) return;

  const Int ni = std::max<Int>(*nintv, 0);
  const Int nr = std::max<Int>(*nrealv, 0);
  const Int rows = std::max<Int>(*nrows, 0);
  const Int cols = std::max<Int>(*ncols, 0);
  if (*lop == kNote && note_holds > 0) {
    if (held_note.held) return;
    held_note.held = true;
    held_note.level = *lop;
    held_note.message.assign(xerrmsg, len);
    held_note.intv.assign(intv, intv + ni);
    held_note.realv.assign(realv, realv + nr);
    held_note.asciim.assign(asciim, asciim + static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    held_note.rows = rows;
    held_note.cols = cols;
    return;
  }
  write_record(*lop, xerrmsg, len, intv, ni, realv, nr, asciim, rows, cols);
}

void rsxerr(Int* reset, const Logical* lop) {
  *reset = 0;
  if (!(lop && *lop)) return;
  er::errstat = 0;
  *reset = 1;
  er::errintv.release();
  er::errrealv.release();
  er::errasciim.release();
}

void record_error(Int level, std::string_view what, std::string_view advice,
                  std::array<Int, 2> intv, std::array<Real, 2> realv, std::string_view name) {
  char msg[80];
  std::memset(msg, ' ', sizeof msg);
  std::string joined(rtrim(what.substr(0, std::min<std::size_t>(what.size(), 80))));
  joined.append(advice.substr(0, std::min<std::size_t>(advice.size(), 80)));
  std::memcpy(msg, joined.data(), std::min<std::size_t>(joined.size(), sizeof msg));

  Int codes[16] = {};
  if (!name.empty()) {
    for (int k = 0; k < 8; ++k)
      codes[k] = k < static_cast<int>(name.size()) ? static_cast<unsigned char>(name[k]) : 32;
  }
  const Int two = 2, eight = 8;
  xerr(&level, msg, intv.data(), realv.data(), codes, nullptr, &two, &two, &eight, &two, sizeof msg);
}

}  // namespace qw
