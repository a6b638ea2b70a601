// Input file texts for the input tests: the two sample files as kept under
// tests/data, split into rows and edited column-wise.
#pragma once

#include <string>
#include <vector>

#include "test_support.h"

namespace orvek::testing {

inline std::string samplePathText() {
  return readFile(testData("golden/sample/Sample_PATH_INPUT.txt"));
}

inline std::string sampleTurnText() {
  return readFile(testData("golden/sample/Sample_TURN_INPUT.txt"));
}

// The rows of a text with CR LF line ends, without their line ends.
inline std::vector<std::string> rowsOf(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    rows.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return rows;
}

inline std::string joinRows(const std::vector<std::string>& rows,
                            const std::string& lineEnd = "\r\n") {
  std::string text;
  for (const std::string& row : rows) text += row + lineEnd;
  return text;
}

// The first `count` rows of a text.
inline std::string firstRows(const std::string& text, std::size_t count) {
  std::vector<std::string> rows = rowsOf(text);
  rows.resize(count);
  return joinRows(rows);
}

// Row `row` (from 1) cut or padded to column - 1, then `text` from `column` on.
inline std::string withRow(const std::string& fileText, int row, int column,
                           const std::string& text) {
  std::vector<std::string> rows = rowsOf(fileText);
  std::string& line = rows.at(static_cast<std::size_t>(row - 1));
  line.resize(static_cast<std::size_t>(column - 1), ' ');
  line += text;
  return joinRows(rows);
}

}  // namespace orvek::testing
