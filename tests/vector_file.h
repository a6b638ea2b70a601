// Test vectors kept as data files under tests/data/vectors: one case a
// line, its fields apart by blanks; lines starting with '#' and blank lines
// are comments, and a '#' where a field would start ends a case's line with
// a comment.  A new case is a new line, and compiles nothing.
//
// A test names the fields of a line with a layout, one letter a field:
//   n  a number, as strtod reads it: 12.5, -7.6e-7, 0x1.f3fffffffffffp+10,
//      inf, -inf, nan;
//   f  a float, as strtof reads it: straight to the nearest float, as the
//      compiler reads a literal such as 0.1f (never through a double), so
//      "0.1" is 0.1f; hex floats such as 0x1.99999ap-4 are taken as well;
//   i  a whole number in decimal (a width, a count; 0 or 1 for no or yes);
//   t  a text in double quotes, its blanks kept: "  12.50".  Inside the
//      quotes a backslash writes \" a quote, \\ a backslash, \r a carriage
//      return, \n a line feed, \t a tab and \xHH any byte; no other control
//      character may stand in a text as it is.
// The numbers of a case go to VectorCase::values and its texts to
// VectorCase::texts, each in the order of their fields.  A line that does
// not match the layout throws std::runtime_error naming the file and the
// line.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace orvek::testing {

struct VectorCase {
  int line = 0;       // in the file, for the messages of a failing case
  std::string where;  // "<file name>, line <line>", for the same
  std::vector<double> values;
  std::vector<std::string> texts;
};

namespace vector_file {

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The value of a hexadecimal digit, or -1.
inline int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of the quoted field starting at line[at] (its opening quote);
// leaves `at` after the closing quote.  Throws std::invalid_argument saying
// what is wrong.
inline std::string quotedText(std::string_view line, std::size_t& at) {
  std::string text;
  for (++at;; ++at) {
    if (at >= line.size()) throw std::invalid_argument("a text without its closing quote");
    const char c = line[at];
    if (c == '"') break;
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      throw std::invalid_argument("a control character in a text (write \\r, \\n, \\t or \\xHH)");
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++at >= line.size()) throw std::invalid_argument("a text without its closing quote");
    switch (line[at]) {
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      case 'r': text += '\r'; break;
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'x': {
        const int high = at + 1 < line.size() ? hexDigit(line[at + 1]) : -1;
        const int low = at + 2 < line.size() ? hexDigit(line[at + 2]) : -1;
        if (high < 0 || low < 0) throw std::invalid_argument("\\x without two hexadecimal digits");
        text += static_cast<char>(high * 16 + low);
        at += 2;
        break;
      }
      default:
        throw std::invalid_argument(std::string("an unknown escape \\") + line[at] + " in a text");
    }
  }
  ++at;
  if (at < line.size() && !isBlank(line[at])) {
    throw std::invalid_argument("no blank after the closing quote of a text");
  }
  return text;
}

// The number of an unquoted field of the kind `kind` ('n', 'f' or 'i').
inline double numberField(const std::string& field, char kind) {
  char* end = nullptr;
  errno = 0;
  double value = 0.0;
  if (kind == 'f') {
    value = std::strtof(field.c_str(), &end);
  } else if (kind == 'i') {
    const long long whole = std::strtoll(field.c_str(), &end, 10);
    if (errno == 0 && (whole > (1LL << 53) || whole < -(1LL << 53))) errno = ERANGE;
    value = static_cast<double>(whole);
  } else {
    value = std::strtod(field.c_str(), &end);
  }
  if (end == field.c_str() || *end != '\0') {
    throw std::invalid_argument("\"" + field + "\" is not " +
                                (kind == 'i' ? "a whole number" : "a number"));
  }
  // Too large for its kind; a value below the smallest one is taken as it
  // rounds.
  if (errno == ERANGE && (kind == 'i' || std::isinf(value))) {
    throw std::invalid_argument("\"" + field + "\" is out of range");
  }
  return value;
}

// One line of a case into `c`, field by field as the layout says.  Throws
// std::invalid_argument saying what is wrong.
inline void readCase(std::string_view line, std::string_view layout, VectorCase& c) {
  std::size_t at = 0, fields = 0;
  while (true) {
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at >= line.size() || line[at] == '#') break;
    const char kind = fields < layout.size() ? layout[fields] : '\0';
    ++fields;
    const std::string column = "field " + std::to_string(fields) + ": ";
    try {
      if (line[at] == '"') {
        std::string text = quotedText(line, at);
        if (kind != 't' && kind != '\0') {
          throw std::invalid_argument("a quoted text where a number belongs");
        }
        if (kind == 't') c.texts.push_back(std::move(text));
      } else {
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) ++at;
        const std::string field(line.substr(start, at - start));
        if (kind == 't') throw std::invalid_argument("\"" + field + "\" is not a quoted text");
        if (kind != '\0') c.values.push_back(numberField(field, kind));
      }
    } catch (const std::invalid_argument& wrong) {
      throw std::invalid_argument(column + wrong.what());
    }
  }
  if (fields != layout.size()) {
    throw std::invalid_argument(std::to_string(fields) + " fields instead of " +
                                std::to_string(layout.size()));
  }
}

}  // namespace vector_file

// Every case of the file at `path`, its fields as `layout` says (one letter
// a field, as above); throws std::runtime_error naming the file and the line
// of a case that does not match it.
inline std::vector<VectorCase> readVectorFile(const std::filesystem::path& path,
                                              std::string_view layout) {
  if (layout.find_first_not_of("nfit") != std::string_view::npos) {
    throw std::logic_error("a layout of vectors holds only n, f, i and t: " + std::string(layout));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  std::vector<VectorCase> cases;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    VectorCase c;
    c.line = line;
    c.where = path.filename().string() + ", line " + std::to_string(line);
    try {
      vector_file::readCase(text, layout, c);
    } catch (const std::invalid_argument& wrong) {
      throw std::runtime_error(path.string() + ", line " + std::to_string(line) + ": " +
                               wrong.what());
    }
    cases.push_back(std::move(c));
  }
  return cases;
}

// Every case of tests/data/vectors/<name>, its fields as `layout` says.
inline std::vector<VectorCase> readVectors(const std::string& name, std::string_view layout) {
  return readVectorFile(testData("vectors/" + name), layout);
}

// Every case of tests/data/vectors/<name>, each with `columns` numbers.
inline std::vector<VectorCase> readVectors(const std::string& name, std::size_t columns) {
  return readVectors(name, std::string(columns, 'n'));
}

}  // namespace orvek::testing
