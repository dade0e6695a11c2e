#include "core/trace_output.hpp"

#include <cmath>
#include <cstdio>

namespace qw {

namespace {

// A real as a list-directed write shows it: fixed notation for moderate
// magnitudes, an exponent otherwise, 17 significant digits in 25 columns.
std::string format_real(Real x) {
  char buf[64];
  const Real ax = std::fabs(x);
  if (std::isnan(x)) {
    std::snprintf(buf, sizeof buf, "%25s", "NaN");
  } else if (std::isinf(x)) {
    std::snprintf(buf, sizeof buf, "%25s", x > 0 ? "Infinity" : "-Infinity");
  } else if (ax == 0.0 || (ax >= 0.1 && ax < 1.0e16)) {
    const int digits_before = ax < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(ax))) + 1;
    const int decimals = digits_before >= 17 ? 0 : 17 - digits_before;
    std::snprintf(buf, sizeof buf, "%25.*f", ax == 0.0 ? 16 : decimals, x);
  } else {
    std::snprintf(buf, sizeof buf, "%25.16E", x);
  }
  return buf;
}

bool trace_closed = false;

}  // namespace

TraceGate::TraceGate(bool open) : previous_(trace_closed) { trace_closed = previous_ || !open; }

TraceGate::~TraceGate() { trace_closed = previous_; }

// A closed gate drops a record before anything is formatted, so a point that
// traces on every call pays no formatting for a trace nobody reads.
TraceRecord& TraceRecord::text(std::string_view s) {
  if (trace_closed) return *this;
  line_.append(s);
  return *this;
}

TraceRecord& TraceRecord::real(Real x) {
  if (trace_closed) return *this;
  line_.append(format_real(x));
  return *this;
}

TraceRecord& TraceRecord::integer(Int k) {
  if (trace_closed) return *this;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%12d", static_cast<int>(k));
  line_.append(buf);
  return *this;
}

TraceRecord& TraceRecord::reals(const Real* x, Long n) {
  if (trace_closed) return *this;
  for (Long i = 0; i < n; ++i) real(x[i]);
  return *this;
}

void TraceRecord::write() {
  if (trace_closed) {
    line_.assign(1, ' ');
    return;
  }
  line_.push_back('\n');
  std::fwrite(line_.data(), 1, line_.size(), stdout);
  std::fflush(stdout);
  line_.assign(1, ' ');
}

void trace_text(std::string_view s) { TraceRecord().text(s).write(); }

void trace_value(std::string_view label, Real x) { TraceRecord().text(label).real(x).write(); }

void trace_values(std::string_view label, const Real* x, Long n) { TraceRecord().text(label).reals(x, n).write(); }

}  // namespace qw
