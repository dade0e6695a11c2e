// The cubic Hermite package's message facility: framed blocks, the control
// flag, the message table and text wrapping.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/abort.hpp"
#include "pchip/machine.hpp"
#include "pchip/message.hpp"

namespace {

using qw::Int;

// Splits at each newline with getline, so a final newline adds no empty entry. Output that ends in
// a blank line ends with "", as several expected vectors below do.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Message : public ::testing::Test {
 protected:
  // Resetting before and after each test keeps counts, the message table and the control flag from
  // carrying over between tests. XsetfRefusesAnInvalidFlag shows that the flag after a reset reads
  // 2.
  void SetUp() override { qw::xermsg_reset_state(); }
  void TearDown() override { qw::xermsg_reset_state(); }
  // xsetf takes its argument by address, so a local copy of k is passed.
  static void set_flag(Int k) { qw::xsetf(&k); }

  // Runs `body`, returns the lines it wrote and whether it aborted.
  template <class F>
  static std::vector<std::string> capture(F body, bool* aborted = nullptr) {
    ::testing::internal::CaptureStdout();
    // Only qw::Abort is caught and reported through `aborted`; any other exception leaves this
    // helper.
    bool threw = false;
    try {
      body();
    } catch (const qw::Abort&) {
      threw = true;
    }
    if (aborted) *aborted = threw;
    return lines_of(::testing::internal::GetCapturedStdout());
  }
};

// Under the default control flag, a level-1 error prints the framed block. It then prints the
// abort line and the message summary, and throws qw::Abort. The summary row cuts the message to
// its first 20 characters, so "NUMBER OF DATA POINTS LESS THAN TWO" becomes "NUMBER OF DATA
// POINT", followed by NERR -1, level 1 and count 1.
TEST_F(Message, DefaultFlagPrintsTheFramedBlockAndAborts) {
  bool aborted = false;
  const auto lines = capture([] { qw::xermsg("SLATEC", "DPCHIM", "NUMBER OF DATA POINTS LESS THAN TWO", -1, 1); },
                             &aborted);
  EXPECT_TRUE(aborted);
  const std::vector<std::string> expected = {
      " ***MESSAGE FROM ROUTINE DPCHIM IN LIBRARY SLATEC.",
      " ***POTENTIALLY RECOVERABLE ERROR, PROG ABORTED, TRACEBACK REQUESTED",
      " *  NUMBER OF DATA POINTS LESS THAN TWO",
      " *  ERROR NUMBER = -1",
      " *   ",
      " ***END OF MESSAGE",
      " ",
      " ***JOB ABORT DUE TO UNRECOVERED ERROR.",
      "0          ERROR MESSAGE SUMMARY",
      " LIBRARY    SUBROUTINE MESSAGE START             NERR     LEVEL     COUNT",
      " SLATEC     DPCHIM     NUMBER OF DATA POINT        -1         1         1",
      "",
  };
  EXPECT_EQ(lines, expected);
}

// Level 2 changes only the severity line and the abort line. Their positions, 1 and 7, are the
// same as in the default block.
TEST_F(Message, FatalLevelSaysSoAndAborts) {
  bool aborted = false;
  const auto lines =
      capture([] { qw::xermsg("SLATEC", "DPCHFE", "ERROR RETURN FROM DCHFEV -- FATAL", -5, 2); }, &aborted);
  EXPECT_TRUE(aborted);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[1], " ***FATAL ERROR, PROG ABORTED, TRACEBACK REQUESTED");
  EXPECT_EQ(lines[7], " ***JOB ABORT DUE TO FATAL ERROR.");
}

// With flag 1, a recoverable error never aborts. The seven-line block prints for the first ten
// occurrences of the same message and then stops, but the count keeps rising: the dump shows 12.
TEST_F(Message, FlagOnePrintsTenTimesThenOnlyCounts) {
  set_flag(1);
  for (int k = 1; k <= 12; ++k) {
    bool aborted = true;
    const auto lines = capture([] { qw::xermsg("SLATEC", "DPCHIM", "X-ARRAY NOT STRICTLY INCREASING", -3, 1); },
                               &aborted);
    EXPECT_FALSE(aborted);
    if (k <= 10) {
      ASSERT_EQ(lines.size(), 7u) << "occurrence " << k;
      EXPECT_EQ(lines[1], " ***POTENTIALLY RECOVERABLE ERROR, PROG CONTINUES, TRACEBACK REQUESTED");
    } else {
      EXPECT_TRUE(lines.empty()) << "occurrence " << k;
    }
  }
  const auto table = capture([] { qw::xerdmp(); });
  // Four lines: the title, the column header, one row and a trailing empty line.
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[2], " SLATEC     DPCHIM     X-ARRAY NOT STRICTLY        -3         1        12");
  EXPECT_TRUE(capture([] { qw::xerdmp(); }).empty());  // the dump cleared the table
}

// Flag -1 prints the block without its severity line, error number or summary. Flag 0 prints
// nothing at all.
TEST_F(Message, NegativeFlagGivesTheShortBlockAndZeroNothing) {
  set_flag(-1);
  const auto short_block = capture([] { qw::xermsg("SLATEC", "DCHFEV", "INTERVAL ENDPOINTS EQUAL", -2, 1); });
  const std::vector<std::string> expected = {" ***MESSAGE FROM ROUTINE DCHFEV IN LIBRARY SLATEC.",
                                             " *  INTERVAL ENDPOINTS EQUAL", " *   ", " ***END OF MESSAGE", " "};
  EXPECT_EQ(short_block, expected);
  set_flag(0);
  EXPECT_TRUE(capture([] { qw::xermsg("SLATEC", "DCHFEV", "INTERVAL ENDPOINTS EQUAL", -2, 1); }).empty());
}

// A level -1 message prints on its first occurrence, and a second identical call writes nothing.
TEST_F(Message, WarningPrintsOnlyOnce) {
  EXPECT_FALSE(capture([] { qw::xermsg("SLATEC", "TEST", "A WARNING", 4, -1); }).empty());
  EXPECT_TRUE(capture([] { qw::xermsg("SLATEC", "TEST", "A WARNING", 4, -1); }).empty());
}

// An error number of 0 or a level of 3 is refused with three fixed lines and an abort, and no
// framed block is printed.
TEST_F(Message, InvalidNumberOrLevelIsFatal) {
  for (const auto& [nerr, level] : {std::pair{0, 1}, std::pair{5, 3}}) {
    bool aborted = false;
    const auto lines = capture([&] { qw::xermsg("SLATEC", "TEST", "TEXT", nerr, level); }, &aborted);
    EXPECT_TRUE(aborted);
    const std::vector<std::string> expected = {" ***FATAL ERROR IN...", " *** XERMSG -- INVALID ERROR NUMBER OR LEVEL",
                                               " *** JOB ABORT DUE TO FATAL ERROR."};
    EXPECT_EQ(lines, expected);
  }
}

// Flag 0 keeps these calls silent and free of aborts, so they run outside capture. The table keeps
// ten distinct messages. The eleventh goes to the "other" line, giving 14 lines: title, header,
// ten rows, the other line and an empty line.
TEST_F(Message, EleventhDistinctMessageIsCountedAsOther) {
  set_flag(0);
  for (int k = 1; k <= 11; ++k) qw::xermsg("SLATEC", "TEST", "MESSAGE " + std::to_string(k), k, 1);
  const auto table = capture([] { qw::xerdmp(); });
  ASSERT_EQ(table.size(), 14u);
  EXPECT_EQ(table[12], "0OTHER ERRORS NOT INDIVIDUALLY TABULATED =          1");
  EXPECT_EQ(table[13], "");
}

// xsetf reports the bad value through its own block, named XSETF, and aborts. The flag is left at
// 2.
TEST_F(Message, XsetfRefusesAnInvalidFlag) {
  bool aborted = false;
  const auto lines = capture([] { set_flag(3); }, &aborted);
  EXPECT_TRUE(aborted);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], " ***MESSAGE FROM ROUTINE XSETF IN LIBRARY SLATEC.");
  EXPECT_EQ(lines[2], " *  INVALID ARGUMENT =        3");
  Int flag = 0;
  qw::xgetf(&flag);
  EXPECT_EQ(flag, 2);
}

// "$$" starts a new line, and text longer than the width is split. For example, 80 X's at width 72
// give 72 and then 8. An all-blank text gives the prefix and one blank.
TEST_F(Message, XerprnWrapsAtNewLineMarksAndBlanks) {
  EXPECT_EQ(capture([] { qw::xerprn(" *  ", -1, "AB$$CD", 72); }), (std::vector<std::string>{" *  AB", " *  CD"}));
  const std::string solid(80, 'X');
  EXPECT_EQ(capture([&] { qw::xerprn(" *  ", -1, solid, 72); }),
            (std::vector<std::string>{" *  " + std::string(72, 'X'), " *  " + std::string(8, 'X')}));
  EXPECT_EQ(capture([] { qw::xerprn(" *  ", -1, "    ", 72); }), (std::vector<std::string>{" *   "}));
  // A long text breaks at the last blank within the line width.
  const std::string words = std::string(10, 'A') + " " + std::string(10, 'B');
  // The 21 characters exceed 16, so the line breaks at the blank at position 11. The blank itself
  // is dropped.
  EXPECT_EQ(capture([&] { qw::xerprn("", 0, words, 16); }),
            (std::vector<std::string>{std::string(10, 'A'), std::string(10, 'B')}));
  // A mark right after a full line gives no empty line.
  EXPECT_EQ(capture([] { qw::xerprn("", 0, std::string(16, 'C') + "$$D", 16); }),
            (std::vector<std::string>{std::string(16, 'C'), "D"}));
}

// xgetua reports one unit, unit 0. j4save with `set` returns the stored value, 10, and stores 3;
// called again with a null `set`, it returns the 3.
TEST_F(Message, ControlParametersAndUnits) {
  Int units[5] = {};
  Int n = 0;
  qw::xgetua(units, &n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(units[0], 0);
  const Int four = 4;
  EXPECT_EQ(qw::i1mach(&four), 6);
  const Int which = 4, value = 3;
  const qw::Logical set = 1;
  EXPECT_EQ(qw::j4save(&which, &value, &set), 10);
  EXPECT_EQ(qw::j4save(&which, &value, nullptr), 3);
}

// An index of 0 or 6 to d1mach writes a five-line report and throws qw::Abort. The report ends
// with the index right-aligned in 12 columns. i1mach at 17 and r1mach at 0 fail the same way.
TEST(MachineConstants, ValuesAndOutOfRangeIndex) {
  const Int three = 3, four = 4, nine = 9;
  EXPECT_EQ(qw::d1mach(&four), 0x1p-52);
  EXPECT_EQ(qw::d1mach(&three), 0x1p-53 + 0x1p-104);
  EXPECT_EQ(qw::r1mach(&four), 0x1p-23f);
  EXPECT_EQ(qw::i1mach(&nine), 2147483647);
  for (Int bad : {0, 6}) {
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(qw::d1mach(&bad), qw::Abort);
    const auto lines = lines_of(::testing::internal::GetCapturedStdout());
    const std::vector<std::string> expected = {" ", "D1MACH - Fatal error!", "  The input argument I is out of bounds.",
                                               "  Legal values satisfy 1 <= I <= 5.",
                                               "  I = " + std::string(bad == 0 ? "           0" : "           6")};
    EXPECT_EQ(lines, expected);
  }
  const Int seventeen = 17;
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(qw::i1mach(&seventeen), qw::Abort);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("I1MACH - Fatal error!"), std::string::npos);
  const Int zero = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(qw::r1mach(&zero), qw::Abort);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("R1MACH - Fatal error!"), std::string::npos);
}

}  // namespace
