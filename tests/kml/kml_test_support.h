// Helpers of the KML tests: a destination that keeps the written text, and
// the split of a text into its CR LF lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/track_table.h"
#include "text/text_files.h"

namespace orvek::testing {

class TextSink : public LineSink {
 public:
  void write(std::string_view text) override { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The lines of a text whose every line ends in CR LF; a line end of any
// other form leaves a marker line that no expectation matches.
inline std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<no CR LF at the end: " + text.substr(start) + ">");
      break;
    }
    std::string line = text.substr(start, end - start);
    if (line.find_first_of("\r\n") != std::string::npos) line = "<bare CR or LF: " + line + ">";
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// Sets the position and true altitude of point p of variant v.
inline void setPoint(TrackTable& table, int variant, int point, float latitude, float longitude,
                     float elevFeet) {
  table(variant, LAT, point) = latitude;
  table(variant, LONG, point) = longitude;
  table(variant, Elev, point) = elevFeet;
}

// The coordinate line of a tuple: 13 blanks, the tuple, blanks to 93.
inline std::string coordinateLineText(const std::string& tuple) {
  std::string line = std::string(13, ' ') + tuple;
  line.resize(93, ' ');
  return line;
}

}  // namespace orvek::testing
