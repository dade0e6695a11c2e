// The two report files of the box-beam analysis.
//
// The cross-section report (unit klog) is opened by each analysis that writes
// it and closed at its normal end; the trace report (unit 10 * klog) stays
// open across analyses and is continued while its file name stays the same.
// Both are appended to. A file that cannot be opened is left out.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "core/native.hpp"

namespace qw::box {

// Opens the reports the switches ask for (trace first, then cross-section).
void open_reports();
// The open cross-section report, or nullptr when none is written.
std::ostream* section_report();
// The open trace report, or nullptr when none is written.
std::ostream* trace_report();
void close_section_report();
// Writes out what the reports hold without closing them.
void flush_reports();

// The file name held by a record text: up to its first NUL, trailing blanks removed.
std::string record_path(const char* text, std::size_t length);

// One free-format trace record: the label, then its values (nothing when the
// trace is not written); an empty label and no values give an empty line.
void trace(std::string_view label, std::initializer_list<Real> values = {});
void trace_wall(Int k);

}  // namespace qw::box
