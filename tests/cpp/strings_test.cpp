// Text utilities on inputs the Python interface cannot produce: texts holding
// NUL characters, absent optional arguments, formats longer than 8 characters
// and output texts longer than the length asked for.
#include <gtest/gtest.h>

#include <string>

#include "core/int_format.hpp"
#include "core/records/error.hpp"
#include "core/strings.hpp"
#include "core/text_convert.hpp"

using qw::Int;

namespace {

// Builds the text from an explicit length so that NUL characters inside it are kept instead of
// ending it.
std::string nul_text(const char* s, std::size_t len) { return std::string(s, len); }

}  // namespace

TEST(TextWithClosingNul, LengthsStopBeforeTheNul) {
  // With the NUL at position 4, both lengths stop before it and give 3, while the plain text below
  // counts its trailing blanks in clen.
  const std::string s = nul_text("abc\0  ", 6);
  EXPECT_EQ(qw::clen(s.data(), s.size()), 3);
  EXPECT_EQ(qw::clen_trim(s.data(), s.size()), 3);
  const std::string plain = "abc  ";
  EXPECT_EQ(qw::clen(plain.data(), plain.size()), 5);
  EXPECT_EQ(qw::clen_trim(plain.data(), plain.size()), 3);
  const std::string only_nul = nul_text("\0", 1);
  EXPECT_EQ(qw::clen(only_nul.data(), only_nul.size()), 0);
  EXPECT_EQ(qw::clen_trim(only_nul.data(), only_nul.size()), 0);
}

TEST(TextWithClosingNul, CtrimAndCountitemsDropTheNul) {
  // The NUL and everything after it come out as blanks, so the 6-character output ends in two
  // blanks, and the NUL separates no further item.
  const std::string s = nul_text("1 2,\0 ", 6);
  char out[6];
  const Int n = 6;
  qw::ctrim(out, s.data(), &n, sizeof out, s.size());
  EXPECT_EQ(std::string(out, sizeof out), "1 2,  ");
  EXPECT_EQ(qw::countitems(s.data(), s.size()), 3);
}

TEST(Tally, AbsentFlagComparesCase) {
  const std::string s = "ABab", t = "ab";
  // A null flag means case is compared: "ab" matches only the lower-case pair in "ABab".
  EXPECT_EQ(qw::tally(s.data(), t.data(), nullptr, s.size(), t.size()), 1);
}

TEST(OutputTexts, NothingWrittenBeyondTheCountAskedFor) {
  const std::string s = "key=value", d = "=";
  std::string a = "########", b = "########";
  const Int zero = 0, three = 3;
  // A count of zero leaves both outputs untouched; with three, only "key" and "val" are written
  // and the rest of each buffer keeps its '#'.
  qw::split(a.data(), b.data(), s.data(), d.data(), &zero, a.size(), b.size(), s.size(), d.size());
  EXPECT_EQ(a, "########");
  qw::split(a.data(), b.data(), s.data(), d.data(), &three, a.size(), b.size(), s.size(), d.size());
  EXPECT_EQ(a, "key#####");
  EXPECT_EQ(b, "val#####");

  const Int codes[2] = {97, 65};
  const Int one = 1;
  std::string sout = "#####";
  // Only three of the five output characters are written, the last two keep '#'.
  qw::translate("aaaaa", sout.data(), codes, &three, &one, 5, sout.size());
  EXPECT_EQ(sout, "AAA##");
}

TEST(IntegerFormat, ParsesLiteralsRepeatsAndWidths) {
  // The doubled quote inside the literal reads as one quote, and the repeat 2 turns I4.2 into two
  // integer items, so there are four items.
  const auto items = qw::parse_integer_format("('it''s', 2I4.2, \"x\")");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 4u);
  EXPECT_EQ((*items)[0].literal, "it's");
  EXPECT_TRUE((*items)[1].is_integer);
  EXPECT_EQ((*items)[1].width, 4);
  EXPECT_EQ((*items)[1].min_digits, 2);
  EXPECT_TRUE((*items)[2].is_integer);
  EXPECT_EQ((*items)[3].literal, "x");
}

TEST(IntegerFormat, OneValueStopsAtTheNextIntegerItem) {
  const auto items = qw::parse_integer_format("(I1,'a',I1,'b')");
  ASSERT_TRUE(items);
  EXPECT_EQ(qw::format_one(*items, 4, 80), "4a");
  EXPECT_EQ(qw::format_one(*items, 4, 1), std::nullopt);  // "4a" needs 2 characters
}

TEST(IntegerFormat, EditIntegerFields) {
  // Width 0 takes as many characters as the value needs; "-005" needs 4, so width 3 gives
  // asterisks.
  EXPECT_EQ(qw::edit_integer(-2147483648LL, 0, -1), "-2147483648");
  EXPECT_EQ(qw::edit_integer(-5, 4, 3), "-005");
  EXPECT_EQ(qw::edit_integer(-5, 3, 3), "***");
  EXPECT_EQ(qw::edit_integer(0, 0, 0), " ");
  EXPECT_EQ(qw::edit_integer(0, 2, 0), "  ");
}

TEST(IntegerFormat, ACutInsideAFieldDropsItsTrailingBlanks) {
  // "1 -" cut to 2 characters is "1 ", trimmed before "2" is appended.
  const Int values[2] = {1, 2};
  const Int jmax = 4, sout = 2, n = 2, m = 1;
  const std::string aw = "(I0,' -')";
  char j2s[2];
  qw::int2aformat(j2s, values, aw.data(), &jmax, &sout, &n, &m, &n, &m, sizeof j2s, aw.size());
  EXPECT_EQ(std::string(j2s, 2), "12");
  EXPECT_EQ(qw::errorhandling::errstat, 0);
}

TEST(Int2str, ATextTooShortHoldsAsterisks) {
  const Int integ = 123;
  Int istat = 99;
  char ca[2];
  // istat starts at 99 so the test shows it is overwritten.
  qw::int2str(&integ, ca, &istat, nullptr, sizeof ca);
  EXPECT_EQ(istat, qw::kTextTooShort);
  EXPECT_EQ(std::string(ca, 2), "**");
}
