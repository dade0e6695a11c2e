// Numbered output units of the cubic Hermite package and its self-checks.
//
// Unit 6 is standard output (unit 0 stands for it in the package's unit
// list). Any other unit writes to the stream a caller attached to it; a unit
// with nothing attached falls back to standard output, so that no record is
// ever lost.
#pragma once

#include <iosfwd>
#include <string_view>

#include "core/native.hpp"

namespace qw::pchip_units {

inline constexpr Int kStdout = 6;

// Writes one record (the text and a line end) to `unit`.
void write_record(Int unit, std::string_view record);

// Attaches `os` to `unit` (nullptr detaches). Units 5 and 6 are the standard
// streams and cannot be attached.
void attach(Int unit, std::ostream* os);

// Whether `unit` is open: units 5 and 6 always, any other one while attached.
bool is_open(Int unit);

}  // namespace qw::pchip_units
