// Reading the profile picture back in the tests: the elements of one kind
// with their attributes and text, found by plain string scanning, and the
// outside tools that check the document as a whole.
#pragma once

#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace orvek::testing {

struct SvgElement {
  std::map<std::string, std::string> attributes;
  std::string text;  // what stands between the start and the end tag

  bool has(const std::string& name) const { return attributes.count(name) != 0; }
  const std::string& operator[](const std::string& name) const {
    static const std::string none;
    const auto found = attributes.find(name);
    return found == attributes.end() ? none : found->second;
  }
  double number(const std::string& name) const { return std::stod((*this)[name]); }
};

// Every element named tag, in document order.  Attributes are name="value"
// pairs; the text is read up to the next '<'.
inline std::vector<SvgElement> svgElements(const std::string& svg, const std::string& tag) {
  std::vector<SvgElement> elements;
  const std::string opening = "<" + tag;
  std::size_t at = 0;
  while ((at = svg.find(opening, at)) != std::string::npos) {
    std::size_t cursor = at + opening.size();
    at = cursor;
    if (cursor >= svg.size() || (svg[cursor] != ' ' && svg[cursor] != '>' && svg[cursor] != '/')) {
      continue;  // a longer name such as <polyline for <poly
    }
    SvgElement element;
    while (cursor < svg.size() && svg[cursor] != '>') {
      if (svg[cursor] == ' ') {
        ++cursor;
        continue;
      }
      if (svg[cursor] == '/') {
        ++cursor;
        continue;
      }
      const std::size_t equals = svg.find('=', cursor);
      const std::size_t valueStart = equals + 2;
      const std::size_t valueEnd = svg.find('"', valueStart);
      element.attributes[svg.substr(cursor, equals - cursor)] =
          svg.substr(valueStart, valueEnd - valueStart);
      cursor = valueEnd + 1;
    }
    if (cursor < svg.size() && svg[cursor - 1] != '/') {
      const std::size_t textEnd = svg.find('<', cursor + 1);
      element.text = svg.substr(cursor + 1, textEnd - cursor - 1);
    }
    elements.push_back(element);
  }
  return elements;
}

// The elements named tag whose class attribute is cls.
inline std::vector<SvgElement> svgElementsOfClass(const std::string& svg, const std::string& tag,
                                                  const std::string& cls) {
  std::vector<SvgElement> found;
  for (const SvgElement& element : svgElements(svg, tag)) {
    if (element["class"] == cls) found.push_back(element);
  }
  return found;
}

// The one element with the given id; an element without attributes when
// there is none.
inline SvgElement svgElementById(const std::string& svg, const std::string& tag,
                                 const std::string& id) {
  for (const SvgElement& element : svgElements(svg, tag)) {
    if (element["id"] == id) return element;
  }
  return {};
}

// The "x,y x,y ..." of a points attribute, as the texts of each pair.
inline std::vector<std::pair<std::string, std::string>> pointTexts(const std::string& points) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::istringstream in(points);
  std::string pair;
  while (in >> pair) {
    const std::size_t comma = pair.find(',');
    pairs.emplace_back(pair.substr(0, comma), pair.substr(comma + 1));
  }
  return pairs;
}

inline std::vector<std::pair<double, double>> pointValues(const std::string& points) {
  std::vector<std::pair<double, double>> values;
  for (const auto& [x, y] : pointTexts(points)) values.emplace_back(std::stod(x), std::stod(y));
  return values;
}

// Width and height from the IHDR chunk of a PNG file; 0 x 0 when the file
// is no PNG.
inline std::pair<std::uint32_t, std::uint32_t> pngSize(const std::filesystem::path& path) {
  const std::string bytes = readFile(path);
  static const std::string SIGNATURE = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, SIGNATURE) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  auto bigEndian = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
  };
  return {bigEndian(16), bigEndian(20)};
}

// The file is well-formed XML, rsvg-convert draws it without a word (it
// writes the picture into a file, so anything it prints is a complaint), and the PNG it makes is 1200 x 600.
inline ::testing::AssertionResult isValidPicture(const std::filesystem::path& svgFile) {
  const std::string svg = "'" + svgFile.string() + "'";
  const CommandResult lint = runCommand("xmllint --noout " + svg);
  if (lint.status != 0 || !lint.output.empty()) {
    return ::testing::AssertionFailure()
           << "xmllint (Debian package libxml2-utils) status " << lint.status << ": "
           << lint.output;
  }
  const std::filesystem::path png = svgFile.string() + ".png";
  const CommandResult render =
      runCommand("rsvg-convert --format=png --output='" + png.string() + "' " + svg);
  if (render.status != 0 || !render.output.empty()) {
    return ::testing::AssertionFailure()
           << "rsvg-convert (Debian package librsvg2-bin) status " << render.status << ": "
           << render.output;
  }
  const auto [width, height] = pngSize(png);
  if (width != 1200 || height != 600) {
    return ::testing::AssertionFailure() << "the PNG is " << width << " x " << height;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace orvek::testing
