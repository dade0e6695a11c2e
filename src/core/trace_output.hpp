// Labelled trace records on standard output, laid out as the library's
// list-directed writes: each record starts with a blank, texts stand as they
// are, reals take 17 significant digits in a 25-character field and integers
// a 12-character field. Every record is flushed at once so that it keeps its
// place among the host's own output.
#pragma once

#include <string>
#include <string_view>

#include "core/native.hpp"

namespace qw {

class TraceRecord {
 public:
  TraceRecord& text(std::string_view s);
  TraceRecord& real(Real x);
  TraceRecord& integer(Int k);
  TraceRecord& reals(const Real* x, Long n);
  // Writes the record and starts a new one.
  void write();

 private:
  std::string line_ = " ";
};

// While a closed gate lives, trace records are dropped instead of written:
// a routine that traces on every call, called inside a material point,
// traces only for the point's trace element. Gates nest; a closed gate keeps
// every gate opened inside it closed.
class TraceGate {
 public:
  explicit TraceGate(bool open);
  ~TraceGate();
  TraceGate(const TraceGate&) = delete;
  TraceGate& operator=(const TraceGate&) = delete;

 private:
  bool previous_;
};

// One record holding only a text.
void trace_text(std::string_view s);
// One record "label value".
void trace_value(std::string_view label, Real x);
// One record "label v1 v2 ...".
void trace_values(std::string_view label, const Real* x, Long n);

}  // namespace qw
