#include "text/run_name.h"

#include <cstdint>
#include <cstdio>

#include "model/track_table.h"
#include "text/plain_text.h"

namespace orvek {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the name of a line starts, after leading blanks.
std::size_t nameStart(const std::string& line) {
  std::size_t start = 0;
  while (start < line.size() && isBlank(line[start])) ++start;
  return start;
}

// The quoted name from the opening mark at `start`; `end` is set past the
// closing mark (or to the end of the line when there is none, and then
// `closed` is false).
std::string quotedName(const std::string& line, std::size_t start, std::size_t& end,
                       bool* closed = nullptr) {
  const char mark = line[start];
  std::string name;
  std::size_t i = start + 1;
  bool closingMark = false;
  while (i < line.size()) {
    if (line[i] != mark) {
      name += line[i++];
    } else if (i + 1 < line.size() && line[i + 1] == mark) {
      name += mark;
      i += 2;
    } else {
      ++i;
      closingMark = true;
      break;
    }
  }
  end = i;
  if (closed) *closed = closingMark;
  return name;
}

std::string plainName(const std::string& line, std::size_t start, std::size_t& end) {
  end = start;
  while (end < line.size() && !isBlank(line[end]) && line[end] != ',' && line[end] != '/') {
    ++end;
  }
  return line.substr(start, end - start);
}

// The name of a line that is not blank, and where it ends in the line.
std::string nameOfLine(const std::string& line, std::size_t& end) {
  const std::size_t start = nameStart(line);
  if (line[start] == '\'' || line[start] == '"') return quotedName(line, start, end);
  return plainName(line, start, end);
}

void warn(Console& console, const std::string& text) { console.warn(text); }

// The first noncharacter of a UTF-8 text, or 0.
std::uint32_t firstNoncharacter(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t codePoint = 0;
    const std::size_t length = utf8Sequence(text, i, codePoint);
    if (length == 0) return 0;
    if (isUnicodeNoncharacter(codePoint)) return codePoint;
    i += length;
  }
  return 0;
}

}  // namespace

std::optional<std::string> runNameFromLine(const std::string& line) {
  if (nameStart(line) == line.size()) return std::nullopt;
  std::size_t end = 0;
  return nameOfLine(line, end);
}

bool lineHoldsMoreThanTheName(const std::string& line) {
  if (nameStart(line) == line.size()) return false;
  std::size_t end = 0;
  nameOfLine(line, end);
  for (std::size_t i = end; i < line.size(); ++i) {
    if (!isBlank(line[i])) return true;
  }
  return false;
}

std::string runNameProblem(const std::string& name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "%02X", byte);
      return std::string("The run name holds a control character (code ") + code +
             "), which a file name and the KML document cannot show.";
    }
  }
  if (!isUtf8(name)) {
    return "The run name holds bytes that are not UTF-8 text, which the KML document "
           "cannot hold.";
  }
  if (const std::uint32_t codePoint = firstNoncharacter(name); codePoint != 0) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    return std::string("The run name holds the Unicode noncharacter ") + code +
           ", which the KML document and the report page cannot hold.";
  }
  if (name.find('/') != std::string::npos) {
    return "The run name names the KML output file and may not hold a slash.";
  }
  return {};
}

std::string fittedRunName(const std::string& name) {
  std::string fitted;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size();) {
    std::uint32_t codePoint = 0;
    std::size_t length = utf8Sequence(name, i, codePoint);
    if (length == 0) length = 1;
    if (characters == static_cast<std::size_t>(RUN_NAME_LENGTH)) break;
    fitted.append(name, i, length);
    ++characters;
    i += length;
  }
  fitted.append(static_cast<std::size_t>(RUN_NAME_LENGTH) - characters, ' ');
  return fitted;
}

std::optional<std::string> runNameOfLine(const std::string& line, Console& console,
                                         std::string& problem) {
  const std::optional<std::string> name = runNameFromLine(line);
  if (!name || withoutTrailingBlanks(*name).empty()) {
    problem = "The run name is empty.";
    return std::nullopt;
  }
  problem = runNameProblem(*name);
  if (!problem.empty()) return std::nullopt;
  std::string fitted = fittedRunName(*name);
  const std::string used = withoutTrailingBlanks(fitted);
  if (utf8CharacterCount(*name) > static_cast<std::size_t>(RUN_NAME_LENGTH)) {
    warn(console, "The run name is cut to " + std::to_string(RUN_NAME_LENGTH) +
                      " characters: \"" + used + "\" is used.");
  } else if (lineHoldsMoreThanTheName(line)) {
    warn(console, "The run name ends at the first blank, comma or slash: \"" + used +
                      "\" is used (put a name with blanks between quotation marks).");
  }
  return fitted;
}

std::optional<std::string> runNameOfArgument(const std::string& argument,
                                             std::string& problem) {
  if (argument.size() >= 2 && (argument[0] == '\'' || argument[0] == '"')) {
    std::size_t end = 0;
    bool closed = false;
    const std::string unquoted = quotedName(argument, 0, end, &closed);
    if (closed && end == argument.size()) return runNameOfFolder(unquoted, problem);
  }
  return runNameOfFolder(argument, problem);
}

std::optional<std::string> runNameOfFolder(const std::string& name, std::string& problem) {
  if (withoutTrailingBlanks(name).empty()) {
    problem = "The run name is empty.";
    return std::nullopt;
  }
  problem = runNameProblem(name);
  if (!problem.empty()) return std::nullopt;
  if (utf8CharacterCount(name) > static_cast<std::size_t>(RUN_NAME_LENGTH)) {
    problem = "The run name has more than " + std::to_string(RUN_NAME_LENGTH) + " characters.";
    return std::nullopt;
  }
  return fittedRunName(name);
}

std::optional<std::string> readRunName(Console& console) {
  std::string line;
  while (console.readLine(line)) {
    if (!runNameFromLine(line)) continue;
    std::string problem;
    std::optional<std::string> name = runNameOfLine(line, console, problem);
    if (name) return name;
    console.writeMessage({"ERROR - ", problem});
    console.writeMessage({"        Enter the run name again."});
  }
  return std::nullopt;
}

}  // namespace orvek
