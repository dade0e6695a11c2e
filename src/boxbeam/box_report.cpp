#include "boxbeam/box_report.hpp"

#include <fstream>

#include "boxbeam/box_data.hpp"
#include "boxbeam/box_format.hpp"

namespace qw::box {

namespace {

struct ReportFile {
  std::ofstream stream;
  std::string path;  // the file the stream is open on

  // Continues the file when already open on it; otherwise opens it at its end
  // (creating it when missing), closing whatever the unit held before.
  void open(const std::string& name) {
    if (stream.is_open() && name == path) return;
    if (stream.is_open()) stream.close();
    stream.clear();
    path.clear();
    if (name.empty()) return;
    stream.open(name, std::ios::out | std::ios::app);
    if (stream.is_open()) path = name;
  }
  std::ostream* get() { return stream.is_open() ? &stream : nullptr; }
  void close() {
    if (stream.is_open()) stream.close();
    path.clear();
  }
};

ReportFile section_file;
ReportFile trace_file;
bool trace_active = false;  // the current analysis writes the trace

}  // namespace

std::string record_path(const char* text, std::size_t length) {
  std::size_t n = 0;
  while (n < length && text[n] != '\0') ++n;
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text, n);
}

void open_reports() {
  using namespace boxdata;
  const bool druck = steuer::druck != 0;
  trace_active = druck && steuer::exdru != 0;
  if (trace_active) trace_file.open(record_path(path::vbinfopath, sizeof path::vbinfopath));
  if (druck) section_file.open(record_path(path::csinfopath, sizeof path::csinfopath));
}

std::ostream* section_report() { return boxdata::steuer::druck != 0 ? section_file.get() : nullptr; }

std::ostream* trace_report() { return trace_active ? trace_file.get() : nullptr; }

void close_section_report() { section_file.close(); }

void flush_reports() {
  if (auto* os = section_file.get()) os->flush();
  if (auto* os = trace_file.get()) os->flush();
}

void trace(std::string_view label, std::initializer_list<Real> values) {
  std::ostream* os = trace_report();
  if (!os) return;
  if (!label.empty()) *os << ' ' << label;
  for (Real v : values) *os << "  " << trace_value(v);
  *os << '\n';
}

void trace_wall(Int k) {
  if (std::ostream* os = trace_report()) *os << " Wand:  " << k << '\n';
}

}  // namespace qw::box
