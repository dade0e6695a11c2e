// A solver host that calls a native entry reads the record in its message
// file, where no binding names the routine: the entry names itself on a record
// its call leaves, and a Python caller reads the routine's Python name alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "core/records/job.hpp"
#include "core/records/section.hpp"
#include "elements/surface_loads.hpp"
#include "record_support.hpp"

namespace {

using qw::Int;
using qw::Real;
using record_support::clear_errors;
using record_support::message;

// An entry as a host links it, over an inner routine that records in its own words.
void inner_routine() { qw::record_error(qw::kError, "At least two table points are needed."); }

void HOSTHOOK() {
  const qw::HostEntry entry(__func__);
  inner_routine();
}

void OUTERHOOK() {
  const qw::HostEntry entry(__func__);
  HOSTHOOK();  // an entry that another entry calls names nothing of its own
}

TEST(HostEntry, NamesItselfOnTheRecordItsCallLeaves) {
  clear_errors();
  HOSTHOOK();
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  EXPECT_EQ(message(), "At least two table points are needed, called by HOSTHOOK.");
  clear_errors();
  OUTERHOOK();
  EXPECT_EQ(message(), "At least two table points are needed, called by OUTERHOOK.");
  clear_errors();
}

TEST(HostEntry, LeavesARecordWrittenBeforeAndOneThatNamesIt) {
  clear_errors();
  qw::record_error(qw::kError, "Earlier failure.");
  HOSTHOOK();
  EXPECT_EQ(message(), "Earlier failure.");
  clear_errors();
  {
    const qw::HostEntry entry("dsload");
    qw::record_error(qw::kError, "coords not finite in dsload.");
  }
  EXPECT_EQ(message(), "coords not finite in dsload.");
  clear_errors();
}

// The binding engine names the routine the Python caller called, in place of
// the entry's name: one name, whatever the entry is called natively.
TEST(HostEntry, GivesWayToTheRoutinesPythonName) {
  clear_errors();
  HOSTHOOK();
  qw::name_call_on_record("hosthook_py");
  EXPECT_EQ(message(), "At least two table points are needed, called by hosthook_py.");
  clear_errors();
}

class HostCalls : public ::testing::Test {
 protected:
  void SetUp() override { clear_errors(); }
  void TearDown() override {
    clear_errors();
    qw::jobdata::stepid.release();
    qw::elementdata::elemlist.release();
    qw::elementdata::elemkind.release();
  }
  static Real Amplitude(const std::vector<Real>& xy, Real x) {
    Real amp = -1.0;
    const Int n = static_cast<Int>(xy.size());
    qw::CAMPLITUDE(&amp, xy.data(), &x, &n, nullptr);
    return amp;
  }
  static Real Hysteresis(const std::vector<Real>& xy, Real x) {
    Real amp = -1.0, passed = 0.0;
    const Int n = static_cast<Int>(xy.size());
    qw::CHYSTERESIS(&amp, &passed, xy.data(), &x, &n, nullptr);
    return amp;
  }
};

// Before, the amplitude hooks left "At least two table points are needed." and
// "Table abscissas not strictly increasing." without the hook's name.
TEST_F(HostCalls, AmplitudeTablesNameTheHook) {
  struct Case {
    bool hysteresis;
    std::vector<Real> xy;  // the abscissas, then the values
    const char* text;
  };
  const Case cases[] = {
      {false, {0.0, 1.0}, "At least two table points are needed, called by CAMPLITUDE."},
      {false, {2.0, 1.0, 0.0, 0.0, 1.0, 2.0}, "Table abscissas not strictly increasing, called by CAMPLITUDE."},
      {true, {1.0, 3.0}, "At least two table points are needed, called by CHYSTERESIS."},
      // The branch in use is the first three rows, (0, 2, 1), which fall back.
      {true, {0.0, 2.0, 1.0, 3.0, 0.0, 1.0, 2.0, 3.0}, "Table abscissas not strictly increasing, called by CHYSTERESIS."},
  };
  for (const Case& c : cases) {
    clear_errors();
    EXPECT_EQ(c.hysteresis ? Hysteresis(c.xy, 0.5) : Amplitude(c.xy, 0.5), 0.0) << c.text;
    EXPECT_EQ(qw::errorhandling::errstat, qw::kError) << c.text;
    EXPECT_EQ(message(), c.text);
  }
}

// A record of an inner routine of the distributed load (the element lists
// disagree) names dsload; its own records, which name it, stay as they are.
TEST_F(HostCalls, DistributedLoadNamesTheHook) {
  qw::jobdata::stepid.reallocate(4);
  for (Int k = 1; k <= 4; ++k) qw::jobdata::stepid(k) = k - 1;
  qw::elementdata::elemlist.reallocate(2);
  qw::elementdata::elemkind.reallocate(1);
  qw::elementdata::elemlist(1) = 7;
  qw::elementdata::elemlist(2) = 8;
  const Real dircos[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, coords[3] = {0.5, 0.5, 0.0};
  Real cprops[20] = {160.0}, dprops[12] = {static_cast<Real>(qw::kLoadUniform)}, t[3] = {};
  dprops[7] = dprops[8] = dprops[9] = dprops[10] = 1.0;  // a footprint of 2 x 2
  Real alpha = -1.0;
  Int kstep = 3, nimp = 1, elem = 8;
  qw::dsload(&alpha, t, &kstep, coords, dircos, cprops, dprops, &nimp, &elem);
  EXPECT_EQ(alpha, 0.0);
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  EXPECT_EQ(message(), "dsload: Element kind missing for a listed element, the element lists disagree.");

  clear_errors();
  kstep = 9;
  qw::dsload(&alpha, t, &kstep, coords, dircos, cprops, dprops, &nimp, &elem);
  EXPECT_EQ(message(), "No step kind for the step of dsload, the step list does not hold it.");
}

}  // namespace
