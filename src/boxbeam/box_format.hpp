// Fixed-column text output of the box-beam reports.
//
// A `ReportBlock` is one write statement of a report: texts, blank runs (x),
// tab stops (t, columns from 1), line ends (nl) and edited values. Every line
// end writes the line built so far; the block's end writes the last one.
// Blanks that nothing follows on a line are not written.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "core/native.hpp"

namespace qw::box {

// Iw: an integer right-aligned in w columns (asterisks when too wide).
std::string edit_i(Long v, int w);
// Fw.d: fixed point with d decimals in w columns.
std::string edit_f(Real v, int w, int d);
// Ew.d / Dw.d: 0.ddd...E+xx with d significant digits in w columns; `letter`
// is 'E' or 'D' (dropped for a three-digit exponent).
std::string edit_e(Real v, int w, int d, char letter = 'E');

class ReportBlock {
 public:
  explicit ReportBlock(std::ostream* os) : os_(os) {}
  ReportBlock(const ReportBlock&) = delete;
  ReportBlock& operator=(const ReportBlock&) = delete;
  ~ReportBlock();

  ReportBlock& text(std::string_view s);
  ReportBlock& x(int n) { pos_ += static_cast<std::size_t>(n); return *this; }
  ReportBlock& t(int column) { pos_ = static_cast<std::size_t>(column - 1); return *this; }
  ReportBlock& nl(int count = 1);
  ReportBlock& i(Long v, int w) { return text(edit_i(v, w)); }
  ReportBlock& f(Real v, int w, int d) { return text(edit_f(v, w, d)); }
  ReportBlock& e(Real v, int w, int d) { return text(edit_e(v, w, d, 'E')); }
  ReportBlock& d(Real v, int w, int d) { return text(edit_e(v, w, d, 'D')); }

 private:
  std::ostream* os_;  // nullptr: the block writes nothing
  std::string line_;
  std::size_t pos_ = 0;
};

// Free-format trace record: the label followed by its values.
std::string trace_value(Real v);

}  // namespace qw::box
