// The package's own quick checks pass at every print level, write what each
// level promises, and their support routines behave.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "pchip/selfcheck.hpp"
#include "pchip/units.hpp"
#include "pchip_fixture.hpp"

namespace {

using qw::Int;
using Driver = void (*)(const Int*, const Int*, Int*);

// Unit through which each driver writes its report. run attaches it to a string stream and
// detaches it after the call.
constexpr Int kUnit = 31;

struct DriverRun {
  Int ipass = -1;
  std::string report;   // what the driver wrote on its unit
  std::string printed;  // what reached standard output (the package's messages)
};

// Order matters. The unit is attached and the generator reseeded before the driver runs. The unit
// is detached before the sink is read, and stdout is captured only around the driver call.
DriverRun run(Driver driver, Int kprint) {
  std::ostringstream sink;
  qw::pchip_units::attach(kUnit, &sink);
  DriverRun r;
  // The accuracy check draws its points from the package's generator. Its
  // tolerance on the widest interval does not hold for every state (for a
  // point within about 1e3 of the left end of [1, 1e8] the cancellation in
  // the quadratic coefficient exceeds it), so every run starts from the
  // state at load, as a freshly started check would.
  const float reseed = 1.0f;
  // 1.0 is a whole number, which RandomGenerator shows reseeds the generator.
  qw::pchip_rand(&reseed);
  ::testing::internal::CaptureStdout();
  driver(&kUnit, &kprint, &r.ipass);
  r.printed = ::testing::internal::GetCapturedStdout();
  qw::pchip_units::attach(kUnit, nullptr);
  r.report = sink.str();
  return r;
}

struct Named {
  const char* name;
  Driver driver;
};

// Each of the ten drivers runs at print levels 0 to 4, giving 50 cases.
class SelfCheck : public pchip_test::PackageTest, public ::testing::WithParamInterface<std::tuple<Named, Int>> {};

TEST_P(SelfCheck, PassesAtEveryPrintLevel) {
  const auto& [named, kprint] = GetParam();
  const DriverRun r = run(named.driver, kprint);
  EXPECT_EQ(r.ipass, 1) << r.report;
  // At levels 0 and 1, nothing is written either to the unit or to stdout. From level 2 on, the
  // report must carry the pass line and no "FAILED".
  if (kprint <= 1) {
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.printed, "");
  } else {
    EXPECT_NE(r.report.find("PCHIP PASSED  ALL "), std::string::npos);
    EXPECT_EQ(r.report.find("FAILED"), std::string::npos) << r.report;
  }
  Int flag = 0;
  qw::xgetf(&flag);
  EXPECT_EQ(flag, 2);  // the error-return check restores the control flag
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, SelfCheck,
    ::testing::Combine(::testing::Values(Named{"dpchq1", qw::dpchq1}, Named{"dpchq2", qw::dpchq2},
                                         Named{"dpchq3", qw::dpchq3}, Named{"dpchq4", qw::dpchq4},
                                         Named{"dpchq5", qw::dpchq5}, Named{"pchqk1", qw::pchqk1},
                                         Named{"pchqk2", qw::pchqk2}, Named{"pchqk3", qw::pchqk3},
                                         Named{"pchqk4", qw::pchqk4}, Named{"pchqk5", qw::pchqk5}),
                       ::testing::Values(0, 1, 2, 3, 4)),
    [](const auto& param_info) {
      // Names each case as the driver and level, for example "dpchq1_kprint0".
      return std::string(std::get<0>(param_info.param).name) + "_kprint" + std::to_string(std::get<1>(param_info.param));
    });

// Each search resumes one character past the last match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(SelfCheckReport, EvaluationDriverAtLevelTwo) {
  qw::xermsg_reset_state();
  const DriverRun r = run(qw::dpchq1, 2);
  const auto lines = pchip_test::lines_of(r.report);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], " ------------ DPCHIP QUICK CHECK OUTPUT ------------");
  EXPECT_EQ(lines[3], "                    ( KPRINT = 2 )");
  for (const char* header : {"DEVCHK RESULTS", "DEVPCK RESULTS", "DEVERK RESULTS"}) {
    EXPECT_EQ(count(r.report, std::string("          ") + header + "\n          --------------\n"), 1) << header;
  }
  // Each of the three checked intervals produces one interval line, one DCHFDV line and one
  // agreement line.
  EXPECT_EQ(count(r.report, "INTERVAL = ("), 3);
  EXPECT_EQ(count(r.report, "DCHFDV RESULTS OK."), 3);
  EXPECT_EQ(count(r.report, "DCHFEV AGREES WITH DCHFDV."), 3);
  EXPECT_EQ(count(r.report, "DPCHFD AND DPCHFE OK ON J-LINES."), 1);
  EXPECT_EQ(count(r.report, "DPCHFD AND DPCHFE OK ON I-LINES."), 1);
  EXPECT_EQ(count(r.report, "ALL ERROR RETURNS OK."), 1);
  EXPECT_EQ(lines.back(), " ------------ DPCHIP PASSED  ALL EVALUATION TESTS ------------");
  EXPECT_EQ(r.printed, "");

  const DriverRun single = run(qw::pchqk1, 2);
  EXPECT_NE(single.report.find(" ------------  PCHIP QUICK CHECK OUTPUT ------------"), std::string::npos);
  EXPECT_NE(single.report.find("EVCHCK RESULTS"), std::string::npos);
  EXPECT_NE(single.report.find("CHFEV AGREES WITH CHFDV."), std::string::npos);
  EXPECT_NE(single.report.find(" ------------  PCHIP PASSED  ALL EVALUATION TESTS ------------"), std::string::npos);
}

// Level 3 provokes ten error returns, each followed by comp's "     OK.". Their message blocks and
// the summary go to stdout, and PROG CONTINUES shows that none aborted. Level 4 adds more than 400
// lines of tables.
TEST(SelfCheckReport, DetailLevelsShowTablesAndTheProvokedErrors) {
  qw::xermsg_reset_state();
  const DriverRun r3 = run(qw::dpchq1, 3);
  EXPECT_NE(r3.report.find("ERRORS AT    990 INTERIOR POINTS + 10 OUTSIDE:    4    6"), std::string::npos);
  EXPECT_EQ(count(r3.report, "THIS CALL SHOULD RETURN IERR ="), 10);
  EXPECT_EQ(count(r3.report, "     OK."), 10);
  EXPECT_NE(r3.report.find("TEST ERROR RETURNS"), std::string::npos);
  // The provoked errors print their blocks and the summary on standard output.
  EXPECT_EQ(count(r3.printed, " ***END OF MESSAGE"), 10);
  EXPECT_NE(r3.printed.find("ERROR MESSAGE SUMMARY"), std::string::npos);
  EXPECT_NE(r3.printed.find("PROG CONTINUES"), std::string::npos);
  const DriverRun r4 = run(qw::dpchq1, 4);
  EXPECT_GT(count(r4.report, "\n"), count(r3.report, "\n") + 400);  // the point-by-point tables
  const DriverRun q3 = run(qw::dpchq3, 3);
  EXPECT_EQ(count(q3.report, "EXPECT  IERR ="), 4);
  EXPECT_EQ(count(q3.report, "**BAD"), 0);
}

TEST(SelfCheckReport, MonotonicityDriverGivesTheSameVerdictTwice) {
  // run reseeds the generator before each call, so both runs draw the same points and must write
  // the same report.
  EXPECT_EQ(run(qw::dpchq4, 3).report, run(qw::dpchq4, 3).report);
}

// comp returns 1 when its first two values are equal. At level 3 it writes "     OK." for a match
// and a failure line, with IERR right-aligned in 5 columns, for a mismatch. At level 2 a mismatch
// writes nothing, as the sink's two lines show.
TEST(SelfCheckSupport, CompareWritesItsVerdict) {
  std::ostringstream sink;
  qw::pchip_units::attach(kUnit, &sink);
  const Int three = 3, two = 2, a = -4, b = -4, c = 7;
  EXPECT_EQ(qw::comp(&a, &b, &kUnit, &three), 1);
  EXPECT_EQ(qw::comp(&c, &b, &kUnit, &three), 0);
  EXPECT_EQ(qw::comp(&c, &b, &kUnit, &two), 0);
  qw::pchip_units::attach(kUnit, nullptr);
  EXPECT_EQ(sink.str(), "     OK.\n  COMPARE FAILED -- IERR =     7\n");
}

// An argument of 0 steps the generator, and a negative one returns the current value without
// stepping. 0.5 sets the state to 0.5 * 4194304 = 2097152, so the next step starts from 2097152,
// not from 1731.
TEST(SelfCheckSupport, RandomGenerator) {
  const float reset = 1.0f, zero = 0.0f, keep = -1.0f, half = 0.5f;
  EXPECT_EQ(qw::pchip_rand(&reset), 0.0f);  // a whole number reseeds to 0
  // The first step from state 0 gives 3146757 * 0 + 1731 = 1731.
  EXPECT_EQ(qw::pchip_rand(&zero), 1731.0f / 4194304.0f);
  EXPECT_EQ(qw::pchip_rand(&keep), 1731.0f / 4194304.0f);
  // Second step: (3146757 * 1731 + 1731) mod 2^22.
  const long long second = (3146757LL * 1731 + 1731) % 4194304;
  EXPECT_EQ(qw::pchip_rand(&zero), static_cast<float>(second) / 4194304.0f);
  EXPECT_EQ(qw::pchip_rand(&half), 0.5f);
  const long long after = (3146757LL * 2097152 + 1731) % 4194304;
  EXPECT_EQ(qw::pchip_rand(&zero), static_cast<float>(after) / 4194304.0f);
}

// get_unit gives the lowest unattached unit, passing over some numbers. With 1 to 4 attached it
// gives 7, not 5, and with 7 and 8 also attached it gives 10, not 9.
TEST(SelfCheckSupport, FreeUnitSkipsTheStandardUnits) {
  std::ostringstream sink;
  for (Int u : {1, 2, 3, 4}) qw::pchip_units::attach(u, &sink);
  Int unit = -1;
  qw::get_unit(&unit);
  EXPECT_EQ(unit, 7);
  qw::pchip_units::attach(7, &sink);
  qw::pchip_units::attach(8, &sink);
  qw::get_unit(&unit);
  EXPECT_EQ(unit, 10);
  for (Int u : {1, 2, 3, 4, 7, 8}) qw::pchip_units::attach(u, nullptr);
  qw::get_unit(&unit);
  EXPECT_EQ(unit, 1);
}

// At x = 3, the double version gives x(x+1)(x-2) = 12 and 3x² - 2x - 2 = 19. The single version
// must equal its value computed in double and rounded to float once.
TEST(SelfCheckSupport, TestCubicAndTimeStamp) {
  const qw::Real x = 3;
  qw::Real f = 0, d = 0;
  qw::dfdtru(&x, &f, &d);
  EXPECT_EQ(f, 12.0);  // 3 * 4 * 1
  EXPECT_EQ(d, 3.0 * 3 * 3 - 2 * 3 - 2);
  const float xs = 0.1f;
  float fs = 0, ds = 0;
  qw::fdtrue(&xs, &fs, &ds);
  const double xx = xs;
  EXPECT_EQ(fs, static_cast<float>(xx * (xx + 1) * (xx - 2)));
  ::testing::internal::CaptureStdout();
  qw::pchip_timestamp();
  const std::string line = ::testing::internal::GetCapturedStdout();
  // The time stamp line ends in AM, PM or Noon.
  EXPECT_TRUE(line.ends_with("AM\n") || line.ends_with("PM\n") || line.ends_with("Noon\n")) << line;
}

}  // namespace
