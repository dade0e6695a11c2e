// Which lines the card readers' notes take for keyword lines.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "io/card_files.hpp"

namespace {

// Each case pairs a line with what is_keyword_line must say: a plus and then a letter marks a
// keyword, even after blanks or tabs, but "+.5" and "+1.5, +1" are signed values and a lone "+" is
// nothing.
TEST(KeywordLine, IsOneWhoseFirstCharactersAreTwoPlusesOrAPlusAndALetterBlanksApart) {
  const std::pair<std::string_view, bool> cases[] = {
      {"+Strength", true},  {"++End Section", true}, {" \t+Orientaton", true}, {"++", true},
      {"+x", true},         {"+1.5, +1", false},     {"+.5", false},          {"+ Strength", true},
      {"+", false},         {"** +Strength", false}, {"", false},             {" \t ", false},
      {"-1, +1", false},    {"*Step", false},
  };
  // Streaming the quoted line names the failing case, blanks and tabs included, in the test
  // report.
  for (const auto& [line, keyword] : cases) EXPECT_EQ(qw::is_keyword_line(line), keyword) << "'" << line << "'";
}

}  // namespace
