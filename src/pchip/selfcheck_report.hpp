// Report writing shared by the package's self-checks.
#pragma once

#include <string>
#include <type_traits>

#include "core/native.hpp"
#include "pchip/format.hpp"
#include "pchip/units.hpp"

namespace qw::selfcheck {

template <class T>
inline constexpr bool kDouble = std::is_same_v<T, double>;

// A routine's name in the working precision: "DPCHIM" or "PCHIM".
template <class T>
std::string nm(const char* stem) {
  std::string name = kDouble<T> ? "D" : "";
  name += stem;
  return name;
}

// "D", or a blank in the single-precision lines where the D stood.
template <class T>
const char* dee() {
  return kDouble<T> ? "D" : " ";
}

inline std::string I(long long v, int w) { return pchip_format::int_field(v, w); }
inline std::string F(double v, int w, int d) { return pchip_format::fixed_field(v, w, d); }
template <class T>
std::string E(T v, int w, int d) {
  return pchip_format::exp_field(static_cast<double>(v), w, d, kDouble<T> ? 'D' : 'E');
}
inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The lines of one check on unit `lun` at print level `kprint`.
class Report {
 public:
  Report(Int lun, Int kprint) : lun_(lun), kprint_(kprint) {}
  Int kprint() const { return kprint_; }
  Int lun() const { return lun_; }
  void line(const std::string& text) const { pchip_units::write_record(lun_, text); }

  // Page title (print level 3).
  void title(const std::string& text) const {
    if (kprint_ < 3) return;
    line("1");
    line("");
    line(blanks(10) + text);
  }
  // Results header (print level 2).
  void header(const std::string& text) const {
    if (kprint_ < 2) return;
    line("");
    line("");
    line(blanks(10) + text);
    line(blanks(10) + "--------------");
  }
  // The closing lines of a driver; returns ipass.
  template <class T>
  Int finish(Int ifail, const char* kind) const {
    if (kprint_ >= 2 && ifail != 0) {
      line("");
      line(" *** TROUBLE ***" + I(ifail, 5) + " " + kind + " TESTS FAILED.");
    }
    const Int ipass = ifail == 0 ? 1 : 0;
    if (ipass == 1 && kprint_ >= 2) {
      line("");
      line(std::string(" ------------ ") + dee<T>() + "PCHIP PASSED  ALL " + kind + " TESTS ------------");
    } else if (ipass == 0 && kprint_ >= 1) {
      line("");
      line(std::string(" ************ ") + dee<T>() + "PCHIP FAILED SOME " + kind + " TESTS ************");
    }
    return ipass;
  }

 private:
  Int lun_, kprint_;
};

}  // namespace qw::selfcheck
