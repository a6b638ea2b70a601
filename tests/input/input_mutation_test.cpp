// Seeded random mutations of the two sample files through readInputFiles:
// every input, however broken, must give values, an end-of-file report, an
// input conversion report or the stop for too many track points, and never
// a crash, a hang or a write outside the table.  fuzz/input_fuzzer.cpp does
// the same with coverage guidance for longer runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "input/input_files.h"
#include "input_outcome.h"
#include "input_texts.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::InputReadResult;
using Kind = InputReadResult::Kind;

// Field texts that have broken number readers before.
const char* const HOSTILE_FIELDS[] = {
    "1E38",      "3.4028235E38", "3.5E38",       "1E39",         "-1E39",
    "1D99999999999999999999",    "1E-99999",     "-1.E-46",      "NaN",
    "Inf",       "-Infinity",    "nan(0x1)",     "0x1p3",        "99999999999999",
    "1.5+3",     "1.5-99",       "+",            "-",            ".",
    "1..2",      "e5",           "E",            "1E",           "1E+",
    "201.",      "200.",         "-1.",          "2147483648.",  "-2147483649.",
    "1E10",      "4.",           "3.5",          "0.5",          "\t1",
    "1 2 3",     "- 1",          "1e+0000000000000000000039",    "+-1",
    "1.5E3.",    "1,5",          "\x7f",         "\xff\xfe",     "12-",
    "000000000000001.",          ".000000000000001", "-0.",      "1d-3",
};

// A number from 0 to count - 1.
int pick(std::mt19937& rng, std::size_t count) {
  return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, count - 1)(rng));
}

// Lines with their line ends, so that mutated line ends survive.
std::vector<std::string> splitKeepingEnds(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// Puts `field`, right-aligned in `width` columns (cut when longer), at
// `column` of a line, keeping its line end.
void placeField(std::string& line, int column, int width, std::string field) {
  std::string end;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
    end.insert(end.begin(), line.back());
    line.pop_back();
  }
  if (field.size() < static_cast<std::size_t>(width)) {
    field.insert(0, static_cast<std::size_t>(width) - field.size(), ' ');
  }
  field.resize(static_cast<std::size_t>(width));
  const std::size_t at = static_cast<std::size_t>(column - 1);
  if (line.size() < at + field.size()) line.resize(at + field.size(), ' ');
  line.replace(at, field.size(), field);
  line += end;
}

std::string randomBytes(std::mt19937& rng, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(pick(rng, 256));
  return bytes;
}

// Row 26 holds `count`; then `rows` track point rows of plain or hostile values.
std::string withPointRows(const std::string& text, std::mt19937& rng) {
  std::vector<std::string> lines = splitKeepingEnds(text);
  if (lines.size() < 43) return text;
  lines.resize(43);
  const int count = pick(rng, 215) - 3;
  placeField(lines[25], 56, 15, std::to_string(count) + ".");
  const int rows = std::max(0, count + pick(rng, 5) - 2);
  for (int i = 1; i <= rows; ++i) {
    std::string line = "   " + std::to_string(i) + "\r\n";
    for (int column : {11, 21, 31}) {
      const std::string value = pick(rng, 40) == 0 ? HOSTILE_FIELDS[pick(rng, std::size(HOSTILE_FIELDS))]
                                                  : std::to_string(pick(rng, 100000)) + ".";
      placeField(line, column, 10, value);
    }
    lines.push_back(line);
  }
  return join(lines);
}

std::string mutate(std::string text, std::mt19937& rng) {
  std::vector<std::string> lines = splitKeepingEnds(text);
  const auto anyLine = [&]() -> std::string& {
    return lines[static_cast<std::size_t>(pick(rng, static_cast<int>(lines.size())))];
  };
  switch (pick(rng, 13)) {
    case 0:  // one byte changed to any value
      if (!text.empty()) text[static_cast<std::size_t>(pick(rng, text.size()))] = randomBytes(rng, 1)[0];
      return text;
    case 1:  // a few binary bytes inserted
      text.insert(static_cast<std::size_t>(pick(rng, text.size() + 1)), randomBytes(rng, 1 + pick(rng, 16)));
      return text;
    case 2: {  // a hostile text in a value field of a header or point row
      if (lines.empty()) return text;
      const int column = pick(rng, 2) == 0 ? 56 : 11 + 10 * pick(rng, 3);
      placeField(anyLine(), column, column == 56 ? 15 : 10,
                 HOSTILE_FIELDS[pick(rng, std::size(HOSTILE_FIELDS))]);
      return join(lines);
    }
    case 3: {  // a very long line
      const char fill = "9 x-.\0"[pick(rng, 6)];
      std::string longLine(static_cast<std::size_t>(1000 + pick(rng, 70000)), fill);
      if (lines.empty() || pick(rng, 2) == 0) {
        lines.insert(lines.begin() + pick(rng, lines.size() + 1), longLine + "\r\n");
      } else {
        std::string& line = anyLine();
        line.insert(line.size() - std::min<std::size_t>(line.size(), 2), longLine);
      }
      return join(lines);
    }
    case 4:  // cut anywhere
      text.resize(static_cast<std::size_t>(pick(rng, text.size() + 1)));
      return text;
    case 5:
      return {};
    case 6:  // a line deleted
      if (!lines.empty()) lines.erase(lines.begin() + pick(rng, lines.size()));
      return join(lines);
    case 7:  // a line duplicated
      if (!lines.empty()) {
        const std::size_t i = static_cast<std::size_t>(pick(rng, lines.size()));
        lines.insert(lines.begin() + i, lines[i]);
      }
      return join(lines);
    case 8: {  // line ends changed: LF only, CR only, none
      const int kind = pick(rng, 3);
      std::string out;
      for (const char c : text) {
        if (c == '\r') continue;
        if (c == '\n' && kind == 1) {
          out += '\r';
        } else if (c != '\n' || kind == 0) {
          out += c;
        }
      }
      return out;
    }
    case 9:
      return withPointRows(text, rng);
    case 10: {  // control characters inside a value field
      if (lines.empty()) return text;
      std::string& line = anyLine();
      const std::size_t at = std::min<std::size_t>(line.size(), 55 + pick(rng, 15));
      line.insert(at, 1, static_cast<char>(pick(rng, 32)));
      return join(lines);
    }
    case 11:  // two lines swapped
      if (lines.size() >= 2) std::swap(anyLine(), anyLine());
      return join(lines);
    default: {  // a number of any size in a value field
      if (lines.empty()) return text;
      std::uniform_real_distribution<double> exponent(-50.0, 50.0);
      char number[64];
      std::snprintf(number, sizeof number, "%.*g", 1 + pick(rng, 12),
                    (pick(rng, 2) ? -1.0 : 1.0) * std::pow(10.0, exponent(rng)));
      placeField(anyLine(), 56, 15, number);
      return join(lines);
    }
  }
}

std::string shown(const std::string& text) {
  std::string out;
  for (const char c : text.substr(0, 4000)) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n\n";
    } else if (u < 0x20 || u >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return text.size() > 4000 ? out + "... (" + std::to_string(text.size()) + " bytes)" : out;
}

TEST(InputMutation, EveryMutatedInputGivesValuesOrAReport) {
  testing::ScratchFolder folder;
  const std::string pathSample = testing::samplePathText();
  const std::string turnSample = testing::sampleTurnText();
  std::mt19937 rng(20240617u);
  bool seen[static_cast<int>(Kind::Other) + 1] = {};
  for (int iteration = 0; iteration < 4000; ++iteration) {
    std::string pathText = pathSample;
    std::string turnText = turnSample;
    // Mostly one file at a time, so that the turn file is reached often.
    const int which = pick(rng, 3);
    const int mutations = 1 + pick(rng, 3);
    for (int m = 0; m < mutations; ++m) {
      if (which != 1) pathText = mutate(pathText, rng);
      if (which != 0) turnText = mutate(turnText, rng);
    }
    // Removed first: replacing a file by truncation makes some file systems
    // flush it to disk on close, which slows the loop down many times over.
    std::filesystem::remove(PATH_INPUT_FILE);
    std::filesystem::remove(TURN_INPUT_FILE);
    testing::writeFile(PATH_INPUT_FILE, pathText);
    testing::writeFile(TURN_INPUT_FILE, turnText);
    const InputReadResult r = testing::readInputFilesOfWorkingFolder();
    ASSERT_EQ(r.problem, "") << "iteration " << iteration << "\nPATH_INPUT.txt:\n"
                             << shown(pathText) << "\nTURN_INPUT.txt:\n"
                             << shown(turnText);
    seen[static_cast<int>(r.kind)] = true;
  }
  // The mutations reach every outcome.
  EXPECT_TRUE(seen[static_cast<int>(Kind::Values)]);
  EXPECT_TRUE(seen[static_cast<int>(Kind::EndOfFile)]);
  EXPECT_TRUE(seen[static_cast<int>(Kind::ConversionError)]);
  EXPECT_TRUE(seen[static_cast<int>(Kind::CountStop)]);
}

}  // namespace
}  // namespace orvek
