// The golden runs: one folder each under tests/data/golden, with the
// inputs, the console input and the expected bytes of every output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace orvek::testing {

// The golden runs' folder names, in name order.
inline std::vector<std::string> goldenRunNames() {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(testData("golden"))) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A golden run's name as a test name: letters and digits, others as '_'.
inline std::string goldenTestName(const ::testing::TestParamInfo<std::string>& run) {
  std::string name = run.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

}  // namespace orvek::testing
