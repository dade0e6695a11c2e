// Card-file primitives on an open unit: data blocks, keyword search,
// counting, stepping back. Units are opened natively only, so these run here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "core/text.hpp"
#include "io/card_files.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"
#include "io/keyword_search.hpp"

namespace {

using qw::Int;
using qw::Logical;
using qw::Real;

// A text file on a unit of its own, closed and removed at the end.
class OpenFile {
 public:
  explicit OpenFile(const std::string& content) {
    path_ = (std::filesystem::temp_directory_path() /
             ("qw_io_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt"))
                .string();
    std::ofstream(path_) << content;
    unit_ = qw::open_on_free_unit(path_);
  }
  ~OpenFile() {
    qw::close_unit(unit_);
    std::remove(path_.c_str());
  }
  Int unit() const { return unit_; }
  const std::string& path() const { return path_; }
  std::string next() {
    std::string line;
    if (qw::read_line(unit_, line, 0) != qw::LineRead::ok) return "<end>";
    return line;
  }

 private:
  std::string path_;
  Int unit_ = -1;
};

Int size_of(Int unit) {
  const Int two = 2;
  return qw::getsizeofdata(&unit, "*+", &two, 2);
}

std::vector<Real> reals(Int unit, Int n) {
  std::vector<Real> out(static_cast<std::size_t>(n), -1.0);
  qw::real_getdatapoints(&unit, out.data(), &n);
  return out;
}

class CardPrimitives : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    Int reset = 1;
    const Logical yes = 1;
    qw::rsxerr(&reset, &yes);
  }
};

TEST_F(CardPrimitives, UnitQueries) {
  OpenFile f("a\n");
  ASSERT_EQ(f.unit(), 1);
  EXPECT_EQ(qw::getunitnumber(f.path().data(), f.path().size()), 1);
  const Int first = 1, last = 120;
  EXPECT_EQ(qw::GetFreeUnitNumber(&first, &last), 2);
  OpenFile g("b\n");
  EXPECT_EQ(g.unit(), 2);
}

TEST_F(CardPrimitives, BlockEndedByKeywordLine) {
  OpenFile f("1, 2\n\n3\n   *x 7\n+Next\n");
  EXPECT_EQ(size_of(f.unit()), 5);   // 2 + 0 + 1 + the two items of the line led by a blank
  EXPECT_EQ(f.next(), "1, 2");        // position unchanged
  qw::rewind_unit(f.unit());
  const auto v = reals(f.unit(), 6);
  EXPECT_EQ(v, (std::vector<Real>{1, 2, 3, 0, 7, -1}));  // an unreadable item reads as 0
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  EXPECT_EQ(f.next(), "+Next");
}

TEST_F(CardPrimitives, KeywordLinesIndentedOrNot) {
  struct Case { const char* line; bool keyword; };
  const Case cases[] = {
      {"+Strength", true},  {" +Strength", true}, {"\t \t+strength", true}, {"++End Section", true},
      {"  ++", true},       {"+1.5", false},      {" +1, +1", false},        {"+.5", false},
      {"+ Strength", true}, {"++ \tBegin", true}, {"+ 1.5", false},          {"+ ", false},
      {"+", false},         {"*Step", false},      {"1, 2", false},           {"", false},
      {"\t", false},
  };
  for (const Case& c : cases) EXPECT_EQ(qw::is_keyword_line(c.line), c.keyword) << c.line;
}

TEST_F(CardPrimitives, KeywordLineTabsIndentAndEqualSigns) {
  const qw::KeywordLine key("\t +Debug,\tTYPE =\tELEMENT , X = 1");
  EXPECT_TRUE(key.is("+Debug"));
  EXPECT_EQ(qw::rtrim(key.options), "TYPE=ELEMENT , X=1");
  Int number = -1;
  qw::KeywordLine("++Begin Material, MatID = 12").read_block_number(6, number);
  EXPECT_EQ(number, 12);
}

TEST_F(CardPrimitives, LinesAsEditorsEndThem) {
  // LF, CR LF, CR CR LF and CR alone end lines, mixed as they come; a byte-order mark at the start
  // of the file is nothing, anywhere else it stays; the last line needs no line end
  struct Case { std::string content; std::vector<std::string> lines; };
  const Case cases[] = {
      {"++Begin\r\n1,\t2 \r\n+End\r\n", {"++Begin", "1,\t2 ", "+End"}},
      {"a\r\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"1,\r2\n+x", {"1,", "2", "+x"}},
      {"a\nb\rc\r\nd\r\r\ne\n\rf", {"a", "b", "c", "d", "e", "", "f"}},
      {"a\r\r", {"a", ""}},
      {"\xEF\xBB\xBF++Begin\r\n\xEF\xBB\xBF" "1\n", {"++Begin", "\xEF\xBB\xBF" "1"}},
      {"\xEF\xBB\xBF", {}},
  };
  for (const Case& c : cases) {
    OpenFile f(c.content);
    std::vector<std::string> lines;
    for (std::string line = f.next(); line != "<end>"; line = f.next()) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.content;
  }
}

TEST_F(CardPrimitives, FilesThatAreNo8BitText) {
  struct Case { std::string content; std::string_view encoding; };
  const Case cases[] = {
      {std::string("\xFF\xFE+\0S\0", 6), "UTF-16"},     {std::string("\xFE\xFF\0+\0S", 6), "UTF-16"},
      {std::string("\xFF\xFE\0\0+\0\0\0", 8), "UTF-32"}, {std::string("\0\0\xFE\xFF\0\0\0+", 8), "UTF-32"},
      {std::string("+S\0trength\n", 11), "NUL bytes"},  {"\xEF\xBB\xBF+Strength\n", ""},
      {"+St\xE4rke\n", ""},  // Latin-1 or UTF-8 letters are 8-bit text
  };
  for (const Case& c : cases) {
    OpenFile f(c.content);
    EXPECT_EQ(qw::unit_encoding(f.unit()), c.encoding) << c.content;
  }
}

TEST_F(CardPrimitives, LinesOfAnyLength) {
  // a value line of 300 values (over 1000 characters) and a keyword line indented by 300 blanks
  std::string values;
  std::vector<Real> expected;
  for (int k = 1; k <= 300; ++k) {
    values += std::to_string(k) + ".0000, ";
    expected.push_back(k);
  }
  OpenFile f(values + "\n" + std::string(300, ' ') + "+Next, TYPE=" + std::string(200, 'X') + "\n");
  EXPECT_EQ(size_of(f.unit()), 300);
  EXPECT_EQ(reals(f.unit(), 300), expected);
  const std::string next = f.next();
  EXPECT_TRUE(qw::is_keyword_line(next));
  const qw::KeywordLine key(next);
  EXPECT_TRUE(key.is("+Next"));
  EXPECT_EQ(key.options, "TYPE=" + std::string(200, 'X'));
  EXPECT_EQ(qw::errorhandling::errstat, 0);
  // the search finds a keyword after 300 blanks, and reads the whole line after it
  qw::rewind_unit(f.unit());
  Int unit = f.unit(), forward = 1, lkey = 5, ulimit = 5, back = 1;
  EXPECT_EQ(qw::get2nextkey(&unit, &forward, "+next", &lkey, &ulimit, &back, 5), 1);
  EXPECT_EQ(f.next(), next);
}

TEST_F(CardPrimitives, KeywordLineCommasAtItsEnd) {
  // a comma at the end of a keyword line, after the keyword or after its options, separates nothing
  EXPECT_TRUE(qw::KeywordLine("+Strength,").options_blank());
  EXPECT_TRUE(qw::KeywordLine("+Strength , ").is("+Strength"));
  EXPECT_TRUE(qw::KeywordLine("+Debug, TYPE=ELEMENT,").options_are("TYPE=ELEMENT"));
  EXPECT_EQ(qw::KeywordLine("+Table, LayID = 2, TYPE=Matrix , ,\t").options, "LayID=2, TYPE=Matrix");
  Int number = -1;
  qw::KeywordLine("++Begin Section, SecID=3,").read_block_number(6, number);
  EXPECT_EQ(number, 3);
}

TEST_F(CardPrimitives, BlockTypedWithTabsSignsAndRunOnLines) {
  // tabs, a blank before a comma, signed values, commas at line ends; an indented keyword line ends the block
  OpenFile f("1\t2 ,3,\n+4.5, +6,\n\t,7\n  +Next\n");
  EXPECT_EQ(size_of(f.unit()), 6);
  const auto v = reals(f.unit(), 8);
  EXPECT_EQ(v, (std::vector<Real>{1, 2, 3, 4.5, 6, 7, -1, -1}));
  EXPECT_EQ(qw::errorhandling::errstat, 0);
  EXPECT_EQ(f.next(), "  +Next");
}

TEST_F(CardPrimitives, SlashEndsTheValuesOfItsLine) {
  // "2/" and "2 / note" end their line's values at the slash, in the count as in the read
  OpenFile f("1, 2/\n3 / three\n4,/ 5\n+Next\n");
  EXPECT_EQ(size_of(f.unit()), 4);
  const auto v = reals(f.unit(), 6);
  EXPECT_EQ(v, (std::vector<Real>{1, 2, 3, 4, -1, -1}));
  EXPECT_EQ(qw::errorhandling::errstat, 0);
  EXPECT_EQ(f.next(), "+Next");
}

TEST_F(CardPrimitives, EmptyValueBetweenCommas) {
  OpenFile f("1, ,3\n+End\n");
  EXPECT_EQ(size_of(f.unit()), 3);
  std::vector<Real> values;
  ASSERT_TRUE(qw::read_data_block(f.unit(), values));
  EXPECT_EQ(values, (std::vector<Real>{1, 0, 3}));  // the empty value reads as 0, and is recorded
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  EXPECT_EQ(qw::errorhandling::errintv(1), 1);  // line 1, value 2
  EXPECT_EQ(qw::errorhandling::errintv(2), 2);
}

TEST_F(CardPrimitives, EmptyBlockAndBlockToEndOfFile) {
  OpenFile f("*Key\n4 5.5e1 6d0\n");
  EXPECT_EQ(size_of(f.unit()), 0);
  EXPECT_EQ(reals(f.unit(), 2), (std::vector<Real>{-1, -1}));
  EXPECT_EQ(f.next(), "*Key");
  EXPECT_EQ(reals(f.unit(), 3), (std::vector<Real>{4, 55, 6}));
  EXPECT_EQ(f.next(), "<end>");
  EXPECT_EQ(f.next(), "<end>");
  EXPECT_EQ(qw::errorhandling::errstat, 0);
}

TEST_F(CardPrimitives, OutputBoundsTheValues) {
  OpenFile f("1 2 3 4 5\n+End\n");
  Int unit = f.unit(), n = 2;
  std::vector<Int> out(3, -7);
  qw::int_getdatapoints(&unit, out.data(), &n);
  EXPECT_EQ(out, (std::vector<Int>{1, 2, -7}));
  EXPECT_EQ(f.next(), "+End");
}

TEST_F(CardPrimitives, DamageDescriptors) {
  OpenFile f("1, 0.5, 0.25, 9\n2, 0.4, 0.2, 9\n+End\n1 2 3 4 5 6 7\n");
  Int unit = f.unit(), nplies = 2;
  std::vector<Real> xdds(6, -1.0);
  qw::getddsfromfile(&unit, xdds.data(), &nplies);
  EXPECT_EQ(xdds, (std::vector<Real>{0.5, 0.25, -1, 0.4, 0.2, -1}));
  EXPECT_EQ(f.next(), "+End");
  std::vector<Real> one(6, -1.0);
  qw::getddsfromfile(&unit, one.data(), &nplies);  // seven values: one group
  EXPECT_EQ(one, (std::vector<Real>{2, 3, -1, -1, -1, -1}));
}

TEST_F(CardPrimitives, XYTables) {
  const std::string ten = "1 2\n3 4\n5 6\n7 8\n9 10\n";
  struct Case { std::string text; Int ndata, nrows; std::vector<Real> expected; bool error; };
  const std::vector<Case> cases = {
      {ten, 5, 2, {1, 3, 5, 7, 9, 2, 4, 6, 8, 10}, false},
      {ten + "11\n", 5, 2, {1, 3, 5, 7, 9, 2, 4, 6, 8, 10}, false},
      {ten, 4, 2, {1, 3, 5, 7, 2, 4, 6, 8}, false},
      {ten, 3, 2, {0, 0, 0, 0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    clear();
    OpenFile f(c.text);
    Int unit = f.unit();
    std::vector<Real> xy(static_cast<std::size_t>(c.ndata * c.nrows), 0.0);
    qw::getxydatapoints(&unit, xy.data(), &c.ndata, &c.nrows);
    EXPECT_EQ(xy, c.expected);
    EXPECT_EQ(qw::errorhandling::errstat, c.error ? qw::kError : 0);
    if (c.error) {
      EXPECT_EQ(f.next(), "1 2");  // nothing read
    }
  }
}

TEST_F(CardPrimitives, ForwardSearch) {
  OpenFile f("** deck\n   *STEP, name=A\nx\n");
  Int unit = f.unit(), forward = 1, lkey = 5, ulimit = 10, back = 1;
  EXPECT_EQ(qw::get2nextkey(&unit, &forward, "*Step", &lkey, &ulimit, &back, 5), 1);
  EXPECT_EQ(f.next(), "   *STEP, name=A");
  Int none = 0;
  EXPECT_EQ(qw::get2nextkey(&unit, &forward, "*Step", &lkey, &ulimit, &none, 5), 0);  // runs to the end
  EXPECT_EQ(f.next(), "<end>");
}

TEST_F(CardPrimitives, BackwardSearchWithinLimit) {
  OpenFile f("*Step\na\n*Step, B\nb\nc\n");
  Int unit = f.unit(), backward = -1, lkey = 5, back = 1;
  const Logical keep = 0;
  EXPECT_EQ(qw::GetFileLength(&unit, &keep), 5);
  Int two = 2;
  EXPECT_EQ(qw::get2nextkey(&unit, &backward, "*step", &lkey, &two, &back, 5), 0);  // c, b
  Int three = 3;
  qw::rewind_unit(unit);
  EXPECT_EQ(qw::GetFileLength(&unit, &keep), 5);
  EXPECT_EQ(qw::get2nextkey(&unit, &backward, "*step", &lkey, &three, &back, 5), 1);  // c, b, *Step, B
  EXPECT_EQ(f.next(), "*Step, B");
  // at the start of the file the first line is examined again, however large the limit
  qw::rewind_unit(unit);
  Int huge = 2147483647;
  Int none = 0;
  EXPECT_EQ(qw::get2nextkey(&unit, &backward, "zzz", &lkey, &huge, &none, 3), 0);
  EXPECT_EQ(f.next(), "a");
}

TEST_F(CardPrimitives, BlankRunsBetweenWordsReadAsOne) {
  // and blanks after the leading pluses as none
  OpenFile f("++Begin  Section, S=1\n\t++BEGIN \t SECTION\n++BeginSection\n++ \tBegin Section\n");
  Int unit = f.unit(), lkey = 15;
  EXPECT_EQ(qw::getnumberofkeywords(&unit, "++BEGIN SECTION", &lkey, nullptr, 15), 3);  // not the one run together
  EXPECT_TRUE(qw::KeywordLine("++Begin  \t Section, S=1").is("++Begin Section"));
  EXPECT_TRUE(qw::KeywordLine(" ++ \tBegin Section").is("++Begin Section"));
  EXPECT_TRUE(qw::KeywordLine("+\tStrength").is("+Strength"));
  EXPECT_FALSE(qw::KeywordLine("++BeginSection").is("++Begin Section"));
}

TEST_F(CardPrimitives, CountingKeywordsAndLines) {
  OpenFile f("++Begin Section, S=1\n  ++BEGIN SECTIONX\n+Orientation\n");
  Int unit = f.unit(), lkey = 15, all = 0;
  const Logical stay = 0;
  EXPECT_EQ(qw::getnumberofkeywords(&unit, "++BEGIN SECTION", &lkey, nullptr, 15), 2);
  EXPECT_EQ(f.next(), "++Begin Section, S=1");  // rewound
  EXPECT_EQ(qw::getnumberofkeywords(&unit, "", &all, &stay, 0), 2);
  EXPECT_EQ(f.next(), "<end>");
  qw::rewind_unit(unit);
  EXPECT_EQ(qw::GetFileLength(&unit, nullptr), 3);
  EXPECT_EQ(f.next(), "++Begin Section, S=1");
}

TEST_F(CardPrimitives, SteppingBack) {
  OpenFile f("a\nb\n");
  Int unit = f.unit(), one = 1, far = 2147483647;
  EXPECT_EQ(f.next(), "a");
  EXPECT_EQ(f.next(), "b");
  EXPECT_EQ(f.next(), "<end>");
  qw::RewindFile(&unit, &one);  // back to the end of the last line
  EXPECT_EQ(f.next(), "<end>");
  Int two = 2;
  qw::RewindFile(&unit, &two);
  EXPECT_EQ(f.next(), "b");
  qw::RewindFile(&unit, &far);
  EXPECT_EQ(f.next(), "a");
}

}  // namespace
