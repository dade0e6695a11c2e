#include "failure/strength_check.hpp"

#include <cmath>
#include <string>

#include "core/error_record.hpp"

namespace qw {

bool StrengthsUsable(std::string_view routine, std::initializer_list<NamedStrength> strengths) {
  for (const NamedStrength& s : strengths) {
    if (s.value > 0.0 && std::isfinite(s.value)) continue;
    std::string what = "Strength ";
    what.append(s.name).append(" not a positive finite number in ").append(routine);
    record_error(kError, what);
    return false;
  }
  return true;
}

}  // namespace qw
