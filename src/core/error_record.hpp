// Recording errors into the first-error record.
//
// A routine that meets a bad input or a failed computation records the error
// and returns normally with the outputs its description prescribes. Only the
// first error since the last clearing is kept (see `xerr`).
#pragma once

#include <array>
#include <string_view>

#include "core/native.hpp"

namespace qw {

// Levels used across the library.
inline constexpr Int kNote = -1;     // result usable with care; iteration limit reached
inline constexpr Int kError = -2;    // unsupported input or failed computation
inline constexpr Int kSevere = -3;   // unrecognised selector; job cannot go on

// Characters of the record's message.
inline constexpr std::size_t kMessageLength = 80;

// The library's own recording call. The message is `what` without its trailing
// blanks directly followed by `advice` (which brings its own leading blank or
// punctuation), cut or blank-padded to 80 characters. `name` fills column 1 of
// the 8 x 2 character-code matrix (for a "%S" placeholder), blank-padded with
// code 32 to 8 rows; all other entries are 0.
void record_error(Int level, std::string_view what, std::string_view advice = {},
                  std::array<Int, 2> intv = {0, 0}, std::array<Real, 2> realv = {0.0, 0.0},
                  std::string_view name = {});

// Watches the errors that routines meet while it lives, whether or not the
// record takes them (it keeps only the first). With `record` false the errors
// met are not written: the record stays as it was, for a caller that has a
// fallback for a failed computation. Watches nest; inside one that does not
// record, nothing is recorded.
class ErrorWatch {
 public:
  explicit ErrorWatch(bool record = true);
  ~ErrorWatch();
  ErrorWatch(const ErrorWatch&) = delete;
  ErrorWatch& operator=(const ErrorWatch&) = delete;

  // Whether an error was met since the watch began.
  bool met() const;
  // Whether one of level kError or graver (not a note) was met outside the
  // watches that keep errors out of the record.
  bool met_error() const;

 private:
  unsigned long long start_, start_errors_;
  bool record_;
};

// Holds the notes (level kNote) that the record would take while it lives:
// an error recorded after a note is then not hidden behind it. When the
// outermost hold ends, the first note held is recorded, unless the record
// took something meanwhile. Holds nest.
class NoteHold {
 public:
  NoteHold();
  ~NoteHold();
  NoteHold(const NoteHold&) = delete;
  NoteHold& operator=(const NoteHold&) = delete;
};

// Names the routine that a caller called on a record that the routines it
// calls write while it lives. When the scope ends and the record holds an
// error or a note written meanwhile whose message does not name `name` (in
// any case, underscores ignored) nor a place in one of the job's files, the
// message names it as `with_caller` (core/record_naming.hpp) says: ",
// called by <name>" after the description, or "<name>: " first, within the
// record's 80 characters. A driver that hands its work to an inner routine
// holds one, so the record names both. Scopes nest: each names its own.
class CallerName {
 public:
  explicit CallerName(std::string_view name);
  ~CallerName();
  CallerName(const CallerName&) = delete;
  CallerName& operator=(const CallerName&) = delete;

 private:
  std::string_view name_;
  unsigned long long start_;
};

// Names the native entry that a solver host called on a record its call
// leaves, as CallerName names a routine: a host that calls the entry natively
// reads the record in its message file, where no binding names the entry for
// it. Each entry a host links holds one first thing, named by its function
// (`const HostEntry entry(__func__);`). Only the outermost lives: an entry
// that another entry calls (a face forwarding to a point) is the outer one's
// business. A call of the module names the routine its caller called instead:
// name_call_on_record takes the message as it stood before this naming, so a
// Python caller reads one name, the routine's Python name.
class HostEntry {
 public:
  explicit HostEntry(std::string_view name);
  ~HostEntry();
  HostEntry(const HostEntry&) = delete;
  HostEntry& operator=(const HostEntry&) = delete;

 private:
  std::string_view name_;
  unsigned long long start_;
  bool outermost_;
};

// Records written since load (each recording that takes the record anew, a
// held note when its hold ends included). A caller compares it before and
// after a call to learn whether the call wrote the record.
namespace detail {
inline unsigned long long records_written = 0;
// Set by every recording that takes the record anew, cleared by
// name_call_on_record: the binding engine's one test after a call.
inline bool record_pending = false;
}  // namespace detail
inline unsigned long long records_written() { return detail::records_written; }

// Whether a record was written since name_call_on_record last ran.
inline bool record_pending() { return detail::record_pending; }

// Sets or clears what record_pending() tells, for a caller that runs routine
// calls of its own between a routine's recording and its end (a call-back).
inline void set_record_pending(bool pending) { detail::record_pending = pending; }

// For the binding engine, after a call of the module's routine `routine`
// (its Python name) during which a record was written (record_pending()):
// the message's "%S" placeholders take the names the record holds (column 1
// for the first, column 2 for a second; a name of the library's own
// recording call in full), and the routine is named as CallerName names it,
// from the message's whole text, unless it is the caller's own (`xerr`
// called with `pyerr`). A message that needs no name is fitted within the
// record alike: its whole description and the whole sentences of its advice
// that fit. A record cleared meanwhile is left alone. Native callers of the
// library keep the placeholder, as `xerr` stores it, and the first 80
// characters of the message.
[[gnu::cold, gnu::noinline]] void name_call_on_record(std::string_view routine);

// Native entries of the record's routines.
//   xerr(lop, xerrmsg, intv, realv, asciim, pyerr) with assumed-shape
//   intv(:), realv(:), asciim(:,:) whose extents trail the arguments.
// With `pyerr` present and 0 the message is written to standard output and the
// call ends in qw::Abort instead of recording.
void xerr(const Int* lop, const char* xerrmsg, const Int* intv, const Real* realv,
          const Int* asciim, const Int* pyerr, const Int* nintv, const Int* nrealv,
          const Int* nrows, const Int* ncols, TextLen xerrmsg_len);

// rsxerr(reset, lop): clears the record when lop is true.
void rsxerr(Int* reset, const Logical* lop);

}  // namespace qw
