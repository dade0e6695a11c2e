// Numbered file units: the table of sequential text files the readers open.
//
// A unit names an open text file, read line by line, with a position that can
// step back. Unit 6 is standard output: it counts as open and cannot be read.
// Files are read whole when opened, so stepping back and rewinding never touch
// the file system again.
#pragma once

#include <string>
#include <string_view>

#include "core/native.hpp"

namespace qw {

inline constexpr Int kStdOutUnit = 6;
inline constexpr Int kFirstUnit = 1;    // range the readers take their unit from
inline constexpr Int kLastUnit = 120;

enum class LineRead { ok, end, error };

// Opens the existing file `path` on `unit` for reading. False (nothing
// opened) when the unit is out of range, already open, or the file is not a
// readable regular file. A line ends at LF, CR LF or CR alone, mixed as
// they come (CRs right before an LF belong to its line end); a UTF-8
// byte-order mark at the start of the file is dropped.
bool open_unit(Int unit, const std::string& path);
// What the bytes of the unit's file are when they are no 8-bit text:
// "UTF-16" or "UTF-32" (by their byte-order mark) or "NUL bytes"; empty for
// 8-bit text and for a unit not open.
std::string_view unit_encoding(Int unit);
// Closes the unit; a unit that is not open is left alone.
void close_unit(Int unit);
bool unit_is_open(Int unit);

// Reads the next line, cut or blank-padded to `width` characters (width 0:
// as it stands). `error` for a unit that is not open for reading.
LineRead read_line(Int unit, std::string& line, std::size_t width);
// The next read returns the line before the one it would otherwise return;
// after a read met the end of the file, the first step back returns to the
// end of the last line. Nothing happens at the start of the file.
// Returns whether the position moved.
bool step_back(Int unit);
void rewind_unit(Int unit);
// Whether the next read returns the first line (true for a unit not open).
bool at_start(Int unit);
// The number (from 1) of the line the last read returned; 0 before any.
std::size_t line_number(Int unit);
// Line `number` (from 1) as it stands in the file; empty when there is none.
std::string line_at(Int unit, std::size_t number);
// The path the unit's file was opened with; empty for a unit not open.
std::string unit_path(Int unit);

// Takes the first free unit of [kFirstUnit, kLastUnit] and opens `path` on it;
// -1 when no unit is free or the file does not open.
Int open_on_free_unit(const std::string& path);

// Closes a unit on leaving a scope, also when a reader is unwound.
class UnitCloser {
 public:
  explicit UnitCloser(Int unit) : unit_(unit) {}
  ~UnitCloser() { close_unit(unit_); }
  UnitCloser(const UnitCloser&) = delete;
  UnitCloser& operator=(const UnitCloser&) = delete;

 private:
  Int unit_;
};

// Native entries.
// The unit on which the file `filename` (its full text, trailing blanks
// removed) is open, or -1.
Int getunitnumber(const char* filename, TextLen filename_len);
// The first unit from `first` to `last` that is not open, or -1.
Int GetFreeUnitNumber(const Int* first, const Int* last);

}  // namespace qw
