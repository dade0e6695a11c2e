/*
 * Each trace line is built whole in a string and handed to standard output in one write, so other
 * output never splits it; callers check traces_element before tracing.
 */
#include "core/trace.hpp"

#include <charconv>
#include <cstdio>
#include <string>

#include "core/records/job.hpp"

namespace qw {
namespace {

void append_real(std::string& line, Real value) {
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  line.append("  ");
  line.append(buf, res.ptr);
}

void emit(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

bool traces_element(Int noel) { return noel == debugdata::edebug; }

void trace_line(std::string_view label, std::initializer_list<Real> values) {
  std::string line = " ";
  line.append(label);
  for (Real v : values) append_real(line, v);
  line.push_back('\n');
  emit(line);
}

// For label "sig", index 3 and value 0.5 the line reads " sig  3  0.5".
void trace_line(std::string_view label, Int index, Real value) {
  std::string line = " ";
  line.append(label);
  line.append("  ");
  line.append(std::to_string(index));
  append_real(line, value);
  line.push_back('\n');
  emit(line);
}

}  // namespace qw
