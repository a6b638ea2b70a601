// The report pages read back through html5lib's strict HTML5 parser
// (tests/html/page_check.py): whether a page parses, its links, its
// sections, the rows of its tables and the texts of its elements with an id.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace orvek::testing {

struct PageRow {
  std::string id;
  std::string cssClass;
  std::string cells;  // the cells' texts joined by '|'
};

struct PageLink {
  std::string href;
  std::string text;
};

struct PageFacts {
  bool parsed = false;
  std::string parseError;
  std::vector<std::string> outsideReferences;
  std::vector<std::string> duplicateIds;
  std::vector<std::string> sections;
  std::vector<PageRow> rows;
  std::vector<PageLink> links;
  std::map<std::string, std::string> texts;  // by id
};

inline std::filesystem::path pageCheckScript() {
  return std::filesystem::path(ORVEK_TEST_DATA_DIR).parent_path() / "html" / "page_check.py";
}

// What the script prints for its arguments, line by line.
inline std::vector<std::string> pageCheckLines(const std::string& arguments) {
  const std::string command = "/usr/bin/python3 '" + pageCheckScript().string() + "' " + arguments;
  std::vector<std::string> lines;
  std::istringstream in(runCommand(command, false).output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline PageFacts pageFacts(const std::filesystem::path& page) {
  PageFacts facts;
  for (const std::string& line : pageCheckLines(shellQuoted(page.string()))) {
    const std::size_t blank = line.find(' ');
    const std::string kind = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (kind == "PARSED") {
      facts.parsed = true;
    } else if (kind == "PARSE-ERROR") {
      facts.parseError = rest;
    } else if (kind == "OUTSIDE") {
      facts.outsideReferences.push_back(rest);
    } else if (kind == "DUPLICATE-ID") {
      facts.duplicateIds.push_back(rest);
    } else if (kind == "SECTION") {
      facts.sections.push_back(rest);
    } else if (kind == "ROW") {
      const std::size_t second = rest.find(' ');
      const std::size_t third = rest.find(' ', second + 1);
      facts.rows.push_back({rest.substr(0, second), rest.substr(second + 1, third - second - 1),
                            rest.substr(third + 1)});
    } else if (kind == "LINK") {
      const std::size_t space = rest.find(' ');
      facts.links.push_back({rest.substr(0, space),
                             space == std::string::npos ? "" : rest.substr(space + 1)});
    } else if (kind == "TEXT") {
      const std::size_t space = rest.find(' ');
      facts.texts[rest.substr(0, space)] = space == std::string::npos ? "" : rest.substr(space + 1);
    }
  }
  return facts;
}

inline PageFacts pageFactsOfText(const std::string& pageText) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("orvek-page-" + std::to_string(::getpid()) + "-" +
       std::to_string(std::hash<std::string>{}(pageText)) + ".html");
  writeFile(file, pageText);
  PageFacts facts = pageFacts(file);
  std::filesystem::remove(file);
  return facts;
}

// Size, distinct colours (up to 1000) and the share of cells not near white
// of a PNG picture.
struct PictureFacts {
  int width = 0;
  int height = 0;
  int colours = 0;
  double nonWhiteShare = 0.0;
};

inline PictureFacts pictureFacts(const std::filesystem::path& png) {
  PictureFacts facts;
  for (const std::string& line : pageCheckLines("png " + shellQuoted(png.string()))) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "SIZE") in >> facts.width >> facts.height;
    if (kind == "COLOURS") in >> facts.colours;
    if (kind == "NONWHITE") in >> facts.nonWhiteShare;
  }
  return facts;
}

}  // namespace orvek::testing
