// Labelled trace lines on standard output.
//
// Material routines write their intermediate values when the element they
// compute is the one named in debugdata::edebug. One call writes one line: a
// blank, the label, then each value after two blanks (reals in the shortest
// form that reads back exactly). The line is flushed at once so that it
// interleaves correctly with the host's own output.
#pragma once

#include <initializer_list>
#include <string_view>

#include "core/native.hpp"

namespace qw {

// Whether the material points of element `noel` write traces.
bool traces_element(Int noel);

void trace_line(std::string_view label, std::initializer_list<Real> values);
void trace_line(std::string_view label, Int index, Real value);

}  // namespace qw
