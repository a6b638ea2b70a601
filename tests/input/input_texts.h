// Input file texts for the input tests: the two sample files as kept under
// tests/data.
#pragma once

#include <string>

#include "test_support.h"

namespace orvek::testing {

inline std::string samplePathText() {
  return readFile(testData("golden/sample/Sample_PATH_INPUT.txt"));
}

inline std::string sampleTurnText() {
  return readFile(testData("golden/sample/Sample_TURN_INPUT.txt"));
}

}  // namespace orvek::testing
