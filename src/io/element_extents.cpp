#include "io/element_extents.hpp"

#include <algorithm>
#include <string>

#include "core/text.hpp"
#include "core/text_convert.hpp"

namespace qw {
namespace {

constexpr std::size_t kTypeWidth = 8;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The whole text as one integer, or -1.
Int integer_of(std::string_view s) {
  if (s.empty()) return -1;
  Int value = 0, status = 0;
  str2int(s.data(), &value, &status, s.size());
  return status == kTextOk && s.find_first_of(" ,/") == std::string_view::npos ? value : -1;
}

// Nodes per element of a counted type name; 0 when the name gives none.
Int node_count(std::string_view name) {
  auto at = [&](std::size_t pos) { return pos <= name.size() ? name[pos - 1] : ' '; };  // 1-based
  if (name[0] == 'S') {
    for (std::size_t pos : {2u, 5u, 3u}) {
      if (is_digit(at(pos))) return at(pos) - '0';
    }
    return 0;
  }
  // "C3D8R": characters 4 to the end, else 4 to the last but one.
  if (name.size() < 4) return 0;
  Int n = integer_of(name.substr(3));
  if (n < 0) n = integer_of(name.substr(3, name.size() - 4));
  return std::max<Int>(n, 0);
}

}  // namespace

void getelementdataextents(const char* elemtype, Int* iele, Int* inodes, Int* idof, TextLen elemtype_len) {
  const std::string name(rtrim(text(elemtype, std::min(elemtype_len, kTypeWidth))));
  if (name.empty()) return;
  const bool shell = name[0] == 'S';
  const bool continuum = name[0] == 'C' && name.compare(1, 2, "IN") != 0;
  if (!shell && !continuum) return;
  if (*iele < kIntFill) ++*iele;
  *inodes = std::max(*inodes, node_count(name));
  *idof = std::max(*idof, name.back() == '5' ? 5 : 6);
}

}  // namespace qw
