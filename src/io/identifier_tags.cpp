#include "io/identifier_tags.hpp"

#include <algorithm>
#include <string>

#include "core/strings.hpp"
#include "core/text.hpp"
#include "core/text_convert.hpp"

namespace qw {

Int getxidfromstring(const char* s, const Int* ls, const char* xind, const Int* notfound, TextLen s_len,
                     TextLen xind_len) {
  const Int missing = opt(notfound, -1);
  char kind = char_at(xind, xind_len, 0);
  if (kind >= 'A' && kind <= 'Z') kind = static_cast<char>(kind - 'A' + 'a');
  if (std::string_view("dilms").find(kind) == std::string_view::npos) return missing;

  // The first ls characters of the name in lower case. Past the end of s they
  // are blanks, which hold no tag: the name is read no further than s goes.
  const Int n = static_cast<Int>(std::min<std::size_t>(count_of(*ls), s_len));
  std::string name(static_cast<std::size_t>(n), ' ');
  lowercase(name.data(), s, &n, name.size(), s_len);

  const std::string opening{'_', kind, '@'};
  std::string tag(name.size(), ' ');
  extract(tag.data(), name.data(), opening.data(), "@", &n, tag.size(), name.size(), opening.size(), 1);

  Int value = 0, status = 0;
  const std::string_view digits = rtrim(tag);
  str2int(digits.data(), &value, &status, digits.size());
  return status == kTextOk ? value : missing;
}

}  // namespace qw
