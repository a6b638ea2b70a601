#include "text/run_name.h"

#include "model/track_table.h"

namespace orvek {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string quotedName(const std::string& line, std::size_t start) {
  const char mark = line[start];
  std::string name;
  std::size_t i = start + 1;
  while (i < line.size()) {
    if (line[i] != mark) {
      name += line[i++];
    } else if (i + 1 < line.size() && line[i + 1] == mark) {
      name += mark;
      i += 2;
    } else {
      break;  // the closing mark
    }
  }
  return name;
}

std::string plainName(const std::string& line, std::size_t start) {
  std::size_t end = start;
  while (end < line.size() && !isBlank(line[end]) && line[end] != ',' && line[end] != '/') {
    ++end;
  }
  return line.substr(start, end - start);
}

bool usableAsFileName(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::optional<std::string> runNameFromLine(const std::string& line) {
  std::size_t start = 0;
  while (start < line.size() && isBlank(line[start])) ++start;
  if (start == line.size()) return std::nullopt;
  if (line[start] == '\'' || line[start] == '"') return quotedName(line, start);
  return plainName(line, start);
}

std::optional<std::string> readRunName(Console& console) {
  std::string line;
  while (console.readLine(line)) {
    std::optional<std::string> name = runNameFromLine(line);
    if (!name) continue;
    if (!usableAsFileName(*name)) {
      console.writeMessage({"ERROR - The run name names the KML output file and may not hold a slash."});
      console.writeMessage({"        Enter the run name again."});
      continue;
    }
    name->resize(RUN_NAME_LENGTH, ' ');
    return name;
  }
  return std::nullopt;
}

}  // namespace orvek
