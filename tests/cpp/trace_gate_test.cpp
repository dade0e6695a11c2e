// Trace gates: what reaches standard output while gates live, nested.
#include <gtest/gtest.h>

#include <string>

#include "core/trace_output.hpp"

namespace {

// Runs body while gtest captures standard output and returns all it printed. Only captureless
// lambdas convert to this function pointer, so each body must build its own gates.
std::string traced(void (*body)()) {
  ::testing::internal::CaptureStdout();
  body();
  return ::testing::internal::GetCapturedStdout();
}

TEST(TraceGate, AClosedGateDropsTheRecordsAndAnOpenOneKeepsThem) {
  EXPECT_EQ(traced([] {
              const qw::TraceGate open(true);
              qw::trace_text("kept");
            }),
            " kept\n");
  EXPECT_EQ(traced([] {
              {
                const qw::TraceGate closed(false);
                qw::trace_value("dropped", 1.0);
              }
              // The closed gate ends with its scope, so this later record is printed.
              qw::trace_text("after");
            }),
            " after\n");
}

TEST(TraceGate, AnOpenGateInsideAClosedOneStaysClosedAndEachRestoresItsOuterState) {
  EXPECT_EQ(traced([] {
              {
                const qw::TraceGate closed(false);
                {
                  // Under a closed gate an open one does not reopen output, and ending it leaves
                  // the closed state in force, so "outer" is dropped too.
                  const qw::TraceGate open(true);
                  qw::trace_text("inner");
                }
                qw::trace_text("outer");
              }
              qw::trace_text("free");
            }),
            " free\n");
  EXPECT_EQ(traced([] {
              const qw::TraceGate open(true);
              {
                // With the nesting reversed, ending the closed gate brings back the open one, so
                // only "outer" prints.
                const qw::TraceGate closed(false);
                qw::trace_text("inner");
              }
              qw::trace_text("outer");
            }),
            " outer\n");
}

}  // namespace
