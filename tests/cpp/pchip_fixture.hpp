// Helpers shared by the cubic Hermite tests.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/abort.hpp"
#include "pchip/message.hpp"

namespace pchip_test {

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Starts every test from the message package's initial state and leaves it so.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override { qw::xermsg_reset_state(); }
  void TearDown() override { qw::xermsg_reset_state(); }
  static void set_flag(qw::Int k) { qw::xsetf(&k); }
};

}  // namespace pchip_test
