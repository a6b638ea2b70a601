// The line pieces shared by every part of the KML document: fixed text
// lines with their indents, and the line placemark used for the paths, the
// splay limits and the level-end cross lines.
#pragma once

#include <functional>
#include <string_view>

#include "kml/coordinate_text.h"
#include "model/track_table.h"
#include "text/line_sink.h"

namespace orvek {

// The indents of the document: b blanks, t tabs, in the order written.
namespace indent {
inline constexpr std::string_view NONE = "";
inline constexpr std::string_view B2 = "  ";
inline constexpr std::string_view B4 = "    ";
inline constexpr std::string_view B6 = "      ";
inline constexpr std::string_view B7 = "       ";
inline constexpr std::string_view B8 = "        ";
inline constexpr std::string_view B33 = "                                 ";
inline constexpr std::string_view T1 = "\t";
inline constexpr std::string_view T2 = "\t\t";
inline constexpr std::string_view T2B8 = "\t\t        ";
inline constexpr std::string_view T3 = "\t\t\t";
inline constexpr std::string_view T3B3 = "\t\t\t   ";
inline constexpr std::string_view T3B6 = "\t\t\t      ";
}  // namespace indent

// One line of fixed text: the indent (blanks and tabs as written), then the
// text.  An empty indent and text give an empty line.
struct KmlTextLine {
  std::string_view indent;
  std::string_view text;
};

void writeKmlLine(LineSink& kml, std::string_view indent, std::string_view text);

template <std::size_t N>
void writeKmlLines(LineSink& kml, const KmlTextLine (&lines)[N]) {
  for (const KmlTextLine& line : lines) writeKmlLine(kml, line.indent, line.text);
}

void writeEmptyKmlLine(LineSink& kml);

// A line placemark: its name line, its colour line and, between the
// coordinates tags, what writeCoordinates writes (one coordinate line per
// point, or nothing).
void writeLinePlacemark(LineSink& kml, std::string_view nameLine, std::string_view colourLine,
                        const std::function<void()>& writeCoordinates);

// The coordinate lines of points first to last (none when last < first) of
// one variant.
void writeCoordinateRange(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                          int variant, int firstPoint, int lastPoint);

}  // namespace orvek
