/*
 * Keeps a process-wide map from unit numbers to attached streams; write_record uses the attached
 * stream or falls back to standard output, and attach and is_open treat 5 and 6 as fixed.
 */
#include "pchip/units.hpp"

#include <cstdio>
#include <map>
#include <ostream>

namespace qw::pchip_units {
namespace {

std::map<Int, std::ostream*>& attached() {
  // The map is created on its first use.
  static std::map<Int, std::ostream*> units;
  return units;
}

}  // namespace

void write_record(Int unit, std::string_view record) {
  if (unit != kStdout) {
    auto it = attached().find(unit);
    if (it != attached().end()) {
      *it->second << record << '\n';
      return;
    }
  }
  std::fwrite(record.data(), 1, record.size(), stdout);
  std::fputc('\n', stdout);
  // Each fallback record is flushed at once.
  std::fflush(stdout);
}

void attach(Int unit, std::ostream* os) {
  if (unit == 5 || unit == kStdout) return;
  if (os) {
    attached()[unit] = os;
  } else {
    attached().erase(unit);
  }
}

bool is_open(Int unit) { return unit == 5 || unit == kStdout || attached().count(unit) != 0; }

}  // namespace qw::pchip_units
