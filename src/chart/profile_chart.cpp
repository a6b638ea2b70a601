#include "chart/profile_chart.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "chart/chart_axes.h"
#include "chart/svg_text.h"
#include "model/constants.h"
#include "profile/level_ends.h"
#include "text/number_text.h"
#include "text/plain_text.h"
#include "text/text_files.h"
#include "text/xml_text.h"

namespace orvek {

namespace {

using namespace chart;

// The drawing, in SVG user units (pixels at the natural size).
constexpr double DRAWING_WIDTH = 1200.0;
constexpr double DRAWING_HEIGHT = 600.0;
constexpr double PLOT_LEFT = 90.0;
constexpr double PLOT_TOP = 60.0;
constexpr double PLOT_WIDTH = 1080.0;
constexpr double PLOT_HEIGHT = 390.0;
constexpr double LEGEND_TOP = 514.0;
constexpr double LEGEND_ROW_HEIGHT = 20.0;
constexpr double LEGEND_SWATCH_SPACE = 30.0;
constexpr double LEGEND_GAP = 24.0;
// Widths of one character of a 12-unit sans-serif label, for laying out
// labels without the font at hand: a generous one for the space a label
// takes, an average one for the ground behind a label.
constexpr double LABEL_CHARACTER_WIDTH = 7.0;
constexpr double AVERAGE_CHARACTER_WIDTH = 6.4;
constexpr double MARKER_RADIUS = 2.5;
constexpr double LEVEL_END_HALF_TICK = 9.0;
constexpr double TICK_LENGTH = 6.0;
// The turn labels stand in three rows at the top of the plot.
constexpr double TURN_LABEL_ROW = 15.0;
constexpr double TURN_LABEL_BAND = 3.0 * TURN_LABEL_ROW + 6.0;

constexpr std::string_view MAIN_PATH_COLOUR = "#1d3f8f";
constexpr std::string_view WITHOUT_DECREMENT_COLOUR = "#2a9d8f";
constexpr std::string_view CLEARANCE_PLANE_COLOUR = "#404040";
constexpr std::string_view TURN_COLOUR = "#f4a261";
constexpr std::string_view LEVEL_END_COLOUR = "#7b2cbf";
constexpr std::string_view TERRAIN_COLOUR = "#8b5a2b";
constexpr std::string_view BELOW_COLOUR = "#d62828";
constexpr std::string_view LEAST_CLEARANCE_COLOUR = "#000000";
constexpr std::string_view GRID_COLOUR = "#e4e4e4";

float distanceNm(float trkFeet) { return trkFeet / FEET_PER_NM; }

// One vertex of an altitude line.
struct Vertex {
  int point = 0;
  double nm = 0.0;
  double feet = 0.0;
};

// Per point 1 to pointCount, the vertex of one line, or none where the
// distance or the altitude cannot be drawn.
using AltitudeLine = std::vector<std::optional<Vertex>>;

// The altitudes of a variant, lowered by belowFeet (in single precision,
// as the splay limits are lowered), over its own track distances.
AltitudeLine altitudeLine(const TrackTable& table, int pointCount, PathVariant variant,
                          float belowFeet) {
  AltitudeLine line;
  for (int p = 1; p <= pointCount; ++p) {
    const float trk = table(variant, TRK, p);
    const float elev = table(variant, Elev, p);
    const float feet = elev - belowFeet;
    if (isShownValue(static_cast<double>(trk)) && isShownValue(static_cast<double>(elev)) &&
        isShownValue(static_cast<double>(feet))) {
      line.push_back(Vertex{p, static_cast<double>(distanceNm(trk)), static_cast<double>(feet)});
    } else {
      line.push_back(std::nullopt);
    }
  }
  return line;
}

// The runs of consecutive drawable vertices: one polyline each.
std::vector<std::vector<Vertex>> unbrokenRuns(const AltitudeLine& line) {
  std::vector<std::vector<Vertex>> runs;
  bool open = false;
  for (const std::optional<Vertex>& vertex : line) {
    if (!vertex) {
      open = false;
      continue;
    }
    if (!open) runs.emplace_back();
    runs.back().push_back(*vertex);
    open = true;
  }
  return runs;
}

// The lowest and highest of the values added.
struct Extent {
  bool any = false;
  double low = 0.0;
  double high = 0.0;

  void add(double value) {
    low = any ? std::min(low, value) : value;
    high = any ? std::max(high, value) : value;
    any = true;
  }
};

// The two vertices of a step on a line: step N runs from point N to point
// N + 1; none when either is not drawn.
std::optional<std::pair<Vertex, Vertex>> stepVertices(const AltitudeLine& line, int step) {
  if (step < 1 || step + 1 > static_cast<int>(line.size())) return std::nullopt;
  const std::optional<Vertex>& from = line[static_cast<std::size_t>(step - 1)];
  const std::optional<Vertex>& to = line[static_cast<std::size_t>(step)];
  if (!from || !to) return std::nullopt;
  return std::make_pair(*from, *to);
}

// The clearance plane: the polylines drawn, and per step its two ends.
// With one clearance for every step it is the main path lowered by it;
// with another one on level steps it breaks where the clearance changes.
struct ClearancePlane {
  std::vector<std::vector<Vertex>> runs;
  std::vector<std::optional<std::pair<Vertex, Vertex>>> steps;  // step 1 first

  std::optional<std::pair<Vertex, Vertex>> ends(int step) const {
    if (step < 1 || step > static_cast<int>(steps.size())) return std::nullopt;
    return steps[static_cast<std::size_t>(step - 1)];
  }
};

bool hasOwnLevelClearance(const ProfileChartInput& input) {
  return input.levelClearanceFeet && *input.levelClearanceFeet != input.clearanceFeet;
}

ClearancePlane clearancePlane(const ProfileChartInput& input, int pointCount) {
  ClearancePlane plane;
  const TrackTable& table = *input.table;
  const AltitudeLine lowered = altitudeLine(table, pointCount, WithDecrement, input.clearanceFeet);
  for (int step = 1; step < pointCount; ++step) plane.steps.push_back(stepVertices(lowered, step));
  if (!hasOwnLevelClearance(input)) {
    plane.runs = unbrokenRuns(lowered);
    return plane;
  }
  const AltitudeLine levelLowered =
      altitudeLine(table, pointCount, WithDecrement, *input.levelClearanceFeet);
  bool previousLevel = false;
  bool open = false;
  for (int step = 1; step < pointCount; ++step) {
    const bool level = table(WithDecrement, Elev, step) == table(WithDecrement, Elev, step + 1);
    std::optional<std::pair<Vertex, Vertex>>& ends = plane.steps[static_cast<std::size_t>(step - 1)];
    if (level) ends = stepVertices(levelLowered, step);
    if (!ends) {
      open = false;
      continue;
    }
    if (!open || level != previousLevel) plane.runs.push_back({ends->first});
    plane.runs.back().push_back(ends->second);
    open = true;
    previousLevel = level;
  }
  return plane;
}

// Everything the picture draws, worked out once.
struct ChartContent {
  int pointCount = 0;
  AltitudeLine mainPath;
  AltitudeLine withoutDecrement;
  ClearancePlane clearancePlane;
  std::vector<int> levelEnds;
};

ChartContent chartContent(const ProfileChartInput& input) {
  ChartContent content;
  if (input.table == nullptr) return content;
  content.pointCount = std::clamp(input.pointCount, 0, MAX_POINTS);
  const TrackTable& table = *input.table;
  content.mainPath = altitudeLine(table, content.pointCount, WithDecrement, 0.0f);
  content.withoutDecrement = altitudeLine(table, content.pointCount, WithoutDecrement, 0.0f);
  content.clearancePlane = clearancePlane(input, content.pointCount);
  content.levelEnds = levelEndPointNumbers(table, content.pointCount);
  return content;
}

bool isDrawableStation(const ChartTerrainStation& station) {
  return station.hasData && isShownValue(station.distanceNm) &&
         isShownValue(station.highestTerrainFeet);
}

bool hasDrawableLeast(const ChartTerrain& terrain) {
  return terrain.hasLeast && isShownValue(terrain.leastNm) && isShownValue(terrain.leastPathFeet) &&
         isShownValue(terrain.leastPathFeet - terrain.leastClearanceFeet);
}

// The plot area with the ranges that hold every line, marker and terrain
// station drawn over the route.
PlotFrame plotFrame(const ChartContent& content, const std::optional<ChartTerrain>& terrain) {
  Extent distance;
  Extent altitude;
  for (const AltitudeLine* line : {&content.mainPath, &content.withoutDecrement}) {
    for (const std::optional<Vertex>& vertex : *line) {
      if (!vertex) continue;
      distance.add(vertex->nm);
      altitude.add(vertex->feet);
    }
  }
  for (const std::vector<Vertex>& run : content.clearancePlane.runs) {
    for (const Vertex& vertex : run) {
      distance.add(vertex.nm);
      altitude.add(vertex.feet);
    }
  }
  PlotFrame frame;
  frame.left = PLOT_LEFT;
  frame.top = PLOT_TOP;
  frame.width = PLOT_WIDTH;
  frame.height = PLOT_HEIGHT;
  frame.distanceNm = distanceRangeNm(distance.any, distance.low, distance.high);
  if (terrain) {
    for (const ChartTerrainStation& station : terrain->profile) {
      if (isDrawableStation(station) && station.distanceNm >= frame.distanceNm.low &&
          station.distanceNm <= frame.distanceNm.high) {
        altitude.add(station.highestTerrainFeet);
      }
    }
    if (hasDrawableLeast(*terrain)) {
      altitude.add(terrain->leastPathFeet);
      altitude.add(terrain->leastPathFeet - terrain->leastClearanceFeet);
    }
  }
  frame.altitudeFeet = altitudeRangeFeet(altitude.any, altitude.low, altitude.high);
  return frame;
}

using SvgText = MarkupLines;

std::string point(double x, double y) { return coordinateText(x) + "," + coordinateText(y); }

std::string lineElement(std::string_view extra, double x1, double y1, double x2, double y2) {
  return "<line" + std::string(extra) + xmlAttribute("x1", coordinateText(x1)) +
         xmlAttribute("y1", coordinateText(y1)) + xmlAttribute("x2", coordinateText(x2)) +
         xmlAttribute("y2", coordinateText(y2)) + "/>";
}

std::string rectElement(std::string_view extra, double x, double y, double width,
                        double height) {
  return "<rect" + std::string(extra) + xmlAttribute("x", coordinateText(x)) +
         xmlAttribute("y", coordinateText(y)) + xmlAttribute("width", coordinateText(width)) +
         xmlAttribute("height", coordinateText(height)) + "/>";
}

// A polygon over the full height of the plot from one distance to another.
std::string bandPoints(const PlotFrame& frame, double fromNm, double toNm) {
  const double x1 = frame.xOfNm(fromNm);
  const double x2 = frame.xOfNm(toNm);
  return point(x1, frame.top) + " " + point(x2, frame.top) + " " + point(x2, frame.bottom()) +
         " " + point(x1, frame.bottom());
}

std::string polylinePoints(const PlotFrame& frame, const std::vector<Vertex>& run) {
  std::string points;
  for (const Vertex& vertex : run) {
    if (!points.empty()) points += ' ';
    points += point(frame.xOfNm(vertex.nm), frame.yOfFeet(vertex.feet));
  }
  return points;
}

void writeHead(SvgText& svg, const std::string& runName) {
  svg.line(R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)");
  const std::string width = decimalText(DRAWING_WIDTH, 0);
  const std::string height = decimalText(DRAWING_HEIGHT, 0);
  svg.line(R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1")" +
           xmlAttribute("width", width) + xmlAttribute("height", height) +
           xmlAttribute("viewBox", "0 0 " + width + " " + height) +
           R"( font-family="sans-serif" font-size="12">)");
  svg.line("<title>ORVEK vertical profile: " + runName + "</title>");
  svg.line("<desc>Altitude against track distance along the projected path, with the "
           "clearance plane below it.</desc>");
}

void writeDefinitions(SvgText& svg, const PlotFrame& frame) {
  svg.line("<defs>");
  svg.line(R"(<clipPath id="plot-clip">)");
  svg.line(rectElement("", frame.left, frame.top, frame.width, frame.height));
  svg.line("</clipPath>");
  svg.line(R"(<pattern id="no-data-hatch" width="8" height="8" patternUnits="userSpaceOnUse")"
           R"svg( patternTransform="rotate(45)">)svg");
  svg.line(R"(<rect x="0" y="0" width="8" height="8" fill="#eeeeee"/>)");
  svg.line(R"(<line x1="0" y1="0" x2="0" y2="8" stroke="#999999" stroke-width="3"/>)");
  svg.line("</pattern>");
  svg.line("</defs>");
}

void writeBackground(SvgText& svg, const PlotFrame& frame) {
  svg.line(rectElement(R"( id="background" fill="#ffffff")", 0.0, 0.0, DRAWING_WIDTH,
                       DRAWING_HEIGHT));
  svg.line(rectElement(R"( id="plot-area" fill="#fcfcfc")", frame.left, frame.top, frame.width,
                       frame.height));
}

struct AxisTicks {
  std::vector<double> values;
  int decimals = 0;
};

AxisTicks axisTicks(const AxisRange& range) {
  return {tickValues(range), tickDecimals(range.tickStep)};
}

void writeGrid(SvgText& svg, const PlotFrame& frame, const AxisTicks& xTicks,
               const AxisTicks& yTicks) {
  svg.line("<g id=\"grid\" stroke=\"" + std::string(GRID_COLOUR) + "\" stroke-width=\"1\">");
  for (const double nm : xTicks.values) {
    const double x = frame.xOfNm(nm);
    svg.line(lineElement(R"( class="grid")", x, frame.top, x, frame.bottom()));
  }
  for (const double feet : yTicks.values) {
    const double y = frame.yOfFeet(feet);
    svg.line(lineElement(R"( class="grid")", frame.left, y, frame.right(), y));
  }
  svg.line("</g>");
}

void writeNoDataStretches(SvgText& svg, const PlotFrame& frame, const ChartContent& content,
                          const ChartTerrain& terrain) {
  svg.line(R"svg(<g id="no-data" fill="url(#no-data-hatch)" clip-path="url(#plot-clip)">)svg");
  for (const ChartStep& step : terrain.steps) {
    if (step.verdict != ChartStepVerdict::NoData) continue;
    const auto ends = stepVertices(content.mainPath, step.step);
    if (!ends) continue;
    svg.line("<polygon class=\"no-data\"" +
             xmlAttribute("id", "no-data-step-" + std::to_string(step.step)) +
             xmlAttribute("points", bandPoints(frame, ends->first.nm, ends->second.nm)) + "/>");
  }
  svg.line("</g>");
}

bool isDrawableTurn(const ChartTurn& turn) {
  return isShownValue(static_cast<double>(turn.firstTrkFeet)) &&
         isShownValue(static_cast<double>(turn.lastTrkFeet));
}

void writeTurnSpans(SvgText& svg, const PlotFrame& frame, const std::vector<ChartTurn>& turns) {
  svg.line("<g id=\"turn-spans\" fill=\"" + std::string(TURN_COLOUR) +
           "\" fill-opacity=\"0.28\" clip-path=\"url(#plot-clip)\">");
  for (const ChartTurn& turn : turns) {
    if (!isDrawableTurn(turn)) continue;
    svg.line("<polygon class=\"turn-span\"" +
             xmlAttribute("id", "turn-span-" + std::to_string(turn.number)) +
             xmlAttribute("points", bandPoints(frame, distanceNm(turn.firstTrkFeet),
                                            distanceNm(turn.lastTrkFeet))) +
             "/>");
  }
  svg.line("</g>");
}

// The stations to draw: all of them, or when there are more than
// MAX_DRAWN_STATIONS, groups of neighbouring ones, each at its middle
// station's distance with the highest terrain of its stations with data.
std::vector<ChartTerrainStation> drawnStations(const std::vector<ChartTerrainStation>& profile) {
  if (profile.size() <= MAX_DRAWN_STATIONS) return profile;
  const std::size_t group = (profile.size() + MAX_DRAWN_STATIONS - 1) / MAX_DRAWN_STATIONS;
  std::vector<ChartTerrainStation> drawn;
  for (std::size_t first = 0; first < profile.size(); first += group) {
    const std::size_t end = std::min(first + group, profile.size());
    ChartTerrainStation station;
    station.distanceNm = profile[first + (end - first) / 2].distanceNm;
    for (std::size_t i = first; i < end; ++i) {
      if (!isDrawableStation(profile[i])) continue;
      station.highestTerrainFeet = station.hasData ? std::max(station.highestTerrainFeet,
                                                              profile[i].highestTerrainFeet)
                                                   : profile[i].highestTerrainFeet;
      station.hasData = true;
    }
    drawn.push_back(station);
  }
  return drawn;
}

// The terrain from the bottom of the plot up to the highest terrain, one
// polygon for every unbroken run of stations with data.
void writeTerrainArea(SvgText& svg, const PlotFrame& frame, const ChartTerrain& terrain) {
  svg.line("<g id=\"terrain\" fill=\"" + std::string(TERRAIN_COLOUR) + "\" stroke=\"" +
           std::string(TERRAIN_COLOUR) +
           R"svg(" stroke-width="1" fill-opacity="0.85" clip-path="url(#plot-clip)">)svg");
  const std::vector<ChartTerrainStation> stations = drawnStations(terrain.profile);
  std::size_t first = 0;
  while (first < stations.size()) {
    if (!isDrawableStation(stations[first])) {
      ++first;
      continue;
    }
    std::size_t end = first;
    while (end < stations.size() && isDrawableStation(stations[end])) ++end;
    const double bottom = frame.bottom();
    std::string points = point(frame.xOfNm(stations[first].distanceNm), bottom);
    for (std::size_t i = first; i < end; ++i) {
      points += " " + point(frame.xOfNm(stations[i].distanceNm),
                            frame.yOfFeet(stations[i].highestTerrainFeet));
    }
    points += " " + point(frame.xOfNm(stations[end - 1].distanceNm), bottom);
    svg.line("<polygon class=\"terrain\"" + xmlAttribute("points", points) + "/>");
    first = end;
  }
  svg.line("</g>");
}

void writePolylines(SvgText& svg, const PlotFrame& frame,
                    const std::vector<std::vector<Vertex>>& runs, std::string_view name,
                    std::string_view style) {
  svg.line("<g" + xmlAttribute("id", name) + " fill=\"none\"" + std::string(style) + ">");
  for (const std::vector<Vertex>& run : runs) {
    svg.line("<polyline" + xmlAttribute("class", name) +
             xmlAttribute("points", polylinePoints(frame, run)) + "/>");
  }
  svg.line("</g>");
}

void writeAltitudeLine(SvgText& svg, const PlotFrame& frame, const AltitudeLine& line,
                       std::string_view name, std::string_view style) {
  writePolylines(svg, frame, unbrokenRuns(line), name, style);
}

void writeBelowSteps(SvgText& svg, const PlotFrame& frame, const ChartContent& content,
                     const ChartTerrain& terrain) {
  svg.line("<g id=\"below-steps\" fill=\"none\" stroke=\"" + std::string(BELOW_COLOUR) +
           R"(" stroke-width="4" stroke-linecap="round">)");
  for (const ChartStep& step : terrain.steps) {
    if (step.verdict != ChartStepVerdict::Below) continue;
    const auto ends = content.clearancePlane.ends(step.step);
    if (!ends) continue;
    svg.line("<polyline class=\"below-step\"" +
             xmlAttribute("id", "below-step-" + std::to_string(step.step)) +
             xmlAttribute("points", polylinePoints(frame, {ends->first, ends->second})) + "/>");
  }
  svg.line("</g>");
}

void writeMarkers(SvgText& svg, const PlotFrame& frame, const AltitudeLine& mainPath) {
  svg.line("<g id=\"points\" fill=\"" + std::string(MAIN_PATH_COLOUR) + "\">");
  for (const std::optional<Vertex>& vertex : mainPath) {
    if (!vertex) continue;
    svg.line("<circle class=\"point\"" + xmlAttribute("id", "point-" + std::to_string(vertex->point)) +
             xmlAttribute("cx", coordinateText(frame.xOfNm(vertex->nm))) +
             xmlAttribute("cy", coordinateText(frame.yOfFeet(vertex->feet))) +
             xmlAttribute("r", coordinateText(MARKER_RADIUS)) + "/>");
  }
  svg.line("</g>");
}

void writeLevelEnds(SvgText& svg, const PlotFrame& frame, const ChartContent& content) {
  svg.line("<g id=\"level-ends\" stroke=\"" + std::string(LEVEL_END_COLOUR) +
           R"(" stroke-width="2">)");
  for (const int point : content.levelEnds) {
    const std::optional<Vertex>& vertex = content.mainPath[static_cast<std::size_t>(point - 1)];
    if (!vertex) continue;
    const double x = frame.xOfNm(vertex->nm);
    const double y = frame.yOfFeet(vertex->feet);
    svg.line(lineElement(" class=\"level-end\"" +
                             xmlAttribute("id", "level-end-" + std::to_string(point)),
                         x, y - LEVEL_END_HALF_TICK, x, y + LEVEL_END_HALF_TICK));
  }
  svg.line("</g>");
}

// The step of least margin, its margin and its clearance, rounded down to
// one decimal as the terrain check's table and CSV give them.
std::string leastClearanceLabel(const ChartTerrain& terrain) {
  return "step " + std::to_string(terrain.leastStep) + ": margin " +
         decimalTextRoundedDown(terrain.leastMarginFeet, 1) + " ft, least clearance " +
         decimalTextRoundedDown(terrain.leastClearanceFeet, 1) + " ft";
}

// Where the label of the least clearance stands: above the mark, clear of
// the red stretches on the clearance plane beneath the path; below it when
// the mark reaches up into the turn labels.
double leastClearanceLabelY(const PlotFrame& frame, double pathY, double terrainY) {
  const double above = std::min(pathY, terrainY) - 12.0;
  if (above >= frame.top + TURN_LABEL_BAND + 14.0) return above;
  return std::min(std::max(pathY, terrainY) + 22.0, frame.bottom() - 6.0);
}

// A line from the terrain up to the path where the clearance is least, a
// ring on the terrain, and the value beside the line on a white ground.
void writeLeastClearance(SvgText& svg, const PlotFrame& frame, const ChartTerrain& terrain) {
  if (!hasDrawableLeast(terrain)) return;
  const double x = frame.xOfNm(terrain.leastNm);
  const double pathY = frame.yOfFeet(terrain.leastPathFeet);
  const double terrainY = frame.yOfFeet(terrain.leastPathFeet - terrain.leastClearanceFeet);
  const std::string label = leastClearanceLabel(terrain);
  const bool onTheRight = x < frame.left + frame.width / 2.0;
  const double labelWidth = AVERAGE_CHARACTER_WIDTH * static_cast<double>(label.size()) + 8.0;
  const double labelY = leastClearanceLabelY(frame, pathY, terrainY);
  const double labelX = onTheRight ? x + 8.0 : x - 8.0;
  const double boxX = onTheRight ? labelX - 4.0 : labelX - labelWidth + 4.0;
  svg.line("<g id=\"least-clearance\" stroke=\"" + std::string(LEAST_CLEARANCE_COLOUR) + "\">");
  svg.line(lineElement(R"( id="least-clearance-mark" stroke-width="1.5" stroke-dasharray="4 2")",
                       x, pathY, x, terrainY));
  svg.line("<circle id=\"least-clearance-ring\" fill=\"none\" stroke-width=\"1.5\"" +
           xmlAttribute("cx", coordinateText(x)) + xmlAttribute("cy", coordinateText(terrainY)) +
           " r=\"4.00\"/>");
  svg.line(rectElement(R"( fill="#ffffff" fill-opacity="0.85" stroke="none")", boxX,
                       labelY - 13.0, labelWidth, 18.0));
  svg.line("<text id=\"least-clearance-label\" stroke=\"none\" fill=\"#000000\"" +
           xmlAttribute("x", coordinateText(labelX)) + xmlAttribute("y", coordinateText(labelY)) +
           xmlAttribute("text-anchor", onTheRight ? "start" : "end") + ">" + label + "</text>");
  svg.line("</g>");
}

// "turn 2  R 175°": the number, the side and the heading change in whole
// degrees.
std::string turnLabel(const ChartTurn& turn) {
  std::string label = "turn " + std::to_string(turn.number);
  const auto change = static_cast<double>(turn.headingChangeDeg);
  if (std::isfinite(change)) {
    label += change < 0.0 ? "  L " : "  R ";
    label += decimalText(std::round(std::fabs(change)), 0) + "\u00B0";
  }
  return label;
}

void writeTurnLabels(SvgText& svg, const PlotFrame& frame, const std::vector<ChartTurn>& turns) {
  svg.line(R"(<g id="turn-labels" fill="#7a3e00" font-size="12">)");
  for (std::size_t i = 0; i < turns.size(); ++i) {
    const ChartTurn& turn = turns[i];
    if (!isDrawableTurn(turn)) continue;
    const double firstX = frame.xOfNm(distanceNm(turn.firstTrkFeet));
    const double lastX = frame.xOfNm(distanceNm(turn.lastTrkFeet));
    const double leftX = std::clamp(std::min(firstX, lastX), frame.left, frame.right());
    const double rightX = std::clamp(std::max(firstX, lastX), frame.left, frame.right());
    const bool nearRightEdge = leftX > frame.right() - 110.0;
    const double y = frame.top + 16.0 + TURN_LABEL_ROW * static_cast<double>(i % 3);
    svg.line("<text class=\"turn-label\" xml:space=\"preserve\"" +
             xmlAttribute("id", "turn-label-" + std::to_string(turn.number)) +
             xmlAttribute("x", coordinateText(nearRightEdge ? rightX - 4.0 : leftX + 4.0)) +
             xmlAttribute("y", coordinateText(y)) +
             xmlAttribute("text-anchor", nearRightEdge ? "end" : "start") + ">" + turnLabel(turn) +
             "</text>");
  }
  svg.line("</g>");
}

void writeAxes(SvgText& svg, const PlotFrame& frame, const AxisTicks& xTicks,
               const AxisTicks& yTicks) {
  svg.line(rectElement(R"( id="plot-frame" fill="none" stroke="#000000" stroke-width="1")",
                       frame.left, frame.top, frame.width, frame.height));
  svg.line(R"(<g id="x-axis" stroke="#000000" stroke-width="1">)");
  for (const double nm : xTicks.values) {
    const double x = frame.xOfNm(nm);
    svg.line(lineElement(R"( class="x-tick")", x, frame.bottom(), x,
                         frame.bottom() + TICK_LENGTH));
    svg.line(R"(<text class="x-tick-label" stroke="none" fill="#000000" text-anchor="middle")" +
             xmlAttribute("x", coordinateText(x)) +
             xmlAttribute("y", coordinateText(frame.bottom() + 20.0)) + ">" +
             decimalText(nm, xTicks.decimals) + "</text>");
  }
  svg.line("<text id=\"x-axis-title\" stroke=\"none\" fill=\"#000000\" text-anchor=\"middle\"" +
           xmlAttribute("x", coordinateText(frame.left + frame.width / 2.0)) +
           xmlAttribute("y", coordinateText(frame.bottom() + 40.0)) +
           ">track distance (nm)</text>");
  svg.line("</g>");
  svg.line(R"(<g id="y-axis" stroke="#000000" stroke-width="1">)");
  for (const double feet : yTicks.values) {
    const double y = frame.yOfFeet(feet);
    svg.line(lineElement(R"( class="y-tick")", frame.left - TICK_LENGTH, y, frame.left, y));
    svg.line("<text class=\"y-tick-label\" stroke=\"none\" fill=\"#000000\" text-anchor=\"end\"" +
             xmlAttribute("x", coordinateText(frame.left - 9.0)) +
             xmlAttribute("y", coordinateText(y + 4.0)) + ">" + decimalText(feet, yTicks.decimals) +
             "</text>");
  }
  const std::string middleY = coordinateText(frame.top + frame.height / 2.0);
  svg.line(R"(<text id="y-axis-title" stroke="none" fill="#000000" text-anchor="middle")"
           R"( x="22.00")" +
           xmlAttribute("y", middleY) + xmlAttribute("transform", "rotate(-90 22.00 " + middleY + ")") +
           ">altitude (ft)</text>");
  svg.line("</g>");
}

void writeTitle(SvgText& svg, const std::string& runName) {
  svg.line(R"(<text id="title" x="90.00" y="36.00" font-size="20" font-weight="bold">)" +
           runName + "</text>");
  svg.line(R"(<text id="subtitle" x="1170.00" y="36.00" text-anchor="end" fill="#555555">)"
           "vertical profile: true altitude against track distance</text>");
}

enum class Swatch { ThickLine, ThinLine, DashedLine, Marker, Band, Tick, Area, BelowLine,
                    LeastMark, Hatch };

struct LegendEntry {
  Swatch swatch;
  std::string label;
};

std::string swatchElement(Swatch swatch, double x, double y) {
  const double middle = y - 4.0;
  switch (swatch) {
    case Swatch::ThickLine:
      return lineElement(" stroke=\"" + std::string(MAIN_PATH_COLOUR) + "\" stroke-width=\"2.5\"",
                         x, middle, x + 24.0, middle);
    case Swatch::ThinLine:
      return lineElement(
          " stroke=\"" + std::string(WITHOUT_DECREMENT_COLOUR) + "\" stroke-width=\"1.2\"", x,
          middle, x + 24.0, middle);
    case Swatch::DashedLine:
      return lineElement(" stroke=\"" + std::string(CLEARANCE_PLANE_COLOUR) +
                             R"(" stroke-width="1.5" stroke-dasharray="7 4")",
                         x, middle, x + 24.0, middle);
    case Swatch::Marker:
      return "<circle fill=\"" + std::string(MAIN_PATH_COLOUR) + "\"" +
             xmlAttribute("cx", coordinateText(x + 12.0)) + xmlAttribute("cy", coordinateText(middle)) +
             xmlAttribute("r", coordinateText(MARKER_RADIUS)) + "/>";
    case Swatch::Band:
      return rectElement(" fill=\"" + std::string(TURN_COLOUR) + "\" fill-opacity=\"0.28\"", x,
                         middle - 7.0, 24.0, 14.0);
    case Swatch::Tick:
      return lineElement(" stroke=\"" + std::string(LEVEL_END_COLOUR) + "\" stroke-width=\"2\"",
                         x + 12.0, middle - 7.0, x + 12.0, middle + 7.0);
    case Swatch::Area:
      return rectElement(" fill=\"" + std::string(TERRAIN_COLOUR) + "\" fill-opacity=\"0.85\"",
                         x, middle - 6.0, 24.0, 12.0);
    case Swatch::BelowLine:
      return lineElement(" stroke=\"" + std::string(BELOW_COLOUR) +
                             R"(" stroke-width="4" stroke-linecap="round")",
                         x + 2.0, middle, x + 22.0, middle);
    case Swatch::LeastMark:
      return lineElement(" stroke=\"" + std::string(LEAST_CLEARANCE_COLOUR) +
                             R"(" stroke-width="1.5" stroke-dasharray="4 2")",
                         x + 12.0, middle - 7.0, x + 12.0, middle + 7.0);
    case Swatch::Hatch:
      return rectElement(
          R"svg( fill="url(#no-data-hatch)" stroke="#999999" stroke-width="0.5")svg", x,
          middle - 6.0, 24.0, 12.0);
  }
  return "";
}

// ", 1000 ft on level steps" where level steps have a clearance of their own.
std::string levelClearanceText(const ProfileChartInput& input) {
  if (!hasOwnLevelClearance(input)) return "";
  return ", " + feetText(*input.levelClearanceFeet) + " ft on level steps";
}

std::vector<LegendEntry> legendEntries(const ProfileChartInput& input) {
  std::vector<LegendEntry> entries = {
      {Swatch::ThickLine, "main path (true altitude)"},
      {Swatch::ThinLine, "path without turning decrement"},
      {Swatch::DashedLine,
       "clearance plane: " + feetText(input.clearanceFeet) + " ft below the path" +
           levelClearanceText(input)},
      {Swatch::Marker, "point of the path"},
      {Swatch::Band, "turn (stretch of its arc)"},
      {Swatch::Tick, "level end point"},
  };
  if (input.terrain) {
    entries.push_back({Swatch::Area, "highest terrain in the corridor"});
    entries.push_back({Swatch::BelowLine, "step below the clearance"});
    entries.push_back({Swatch::LeastMark, "least margin"});
    entries.push_back({Swatch::Hatch, "no terrain data"});
  }
  return entries;
}

// The entries flow from left to right in rows across the width of the
// plot, each as wide as its label is estimated to be.
void writeLegend(SvgText& svg, const ProfileChartInput& input) {
  svg.line(R"(<g id="legend">)");
  double x = PLOT_LEFT;
  double y = LEGEND_TOP;
  for (const LegendEntry& entry : legendEntries(input)) {
    const double width = LEGEND_SWATCH_SPACE + LABEL_CHARACTER_WIDTH *
                                                   static_cast<double>(entry.label.size()) +
                         LEGEND_GAP;
    if (x > PLOT_LEFT && x + width > PLOT_LEFT + PLOT_WIDTH) {
      x = PLOT_LEFT;
      y += LEGEND_ROW_HEIGHT;
    }
    svg.line(R"(<g class="legend-entry">)");
    svg.line(swatchElement(entry.swatch, x, y));
    svg.line("<text class=\"legend-label\"" +
             xmlAttribute("x", coordinateText(x + LEGEND_SWATCH_SPACE)) +
             xmlAttribute("y", coordinateText(y)) + ">" + entry.label + "</text>");
    svg.line("</g>");
    x += width;
  }
  svg.line("</g>");
}

void writeFooter(SvgText& svg, const ProfileChartInput& input) {
  const std::string model =
      input.terrain ? "terrain model: " + xmlText(input.terrain->modelName)
                    : "terrain not checked";
  svg.line(R"(<text id="footer" x="90.00" y="588.00" font-size="11" fill="#555555">)"
           "ORVEK " +
           xmlText(withoutTrailingBlanks(input.programVersion)) + " | " + model +
           " | required clearance " + feetText(input.clearanceFeet) + " ft" +
           levelClearanceText(input) + "</text>");
}

}  // namespace

std::vector<ChartTurn> chartTurns(const TurnInput& turnInput,
                                  const std::vector<TurnArcExtent>& turnArcs) {
  std::vector<ChartTurn> turns;
  const std::size_t count = std::min(turnArcs.size(), turnInput.turns.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (!turnArcs[i].hasArc) continue;
    turns.push_back(ChartTurn{static_cast<int>(i) + 1, turnInput.turns[i].headingChange,
                              turnArcs[i].firstTrkFeet, turnArcs[i].lastTrkFeet});
  }
  return turns;
}

std::string profileSvgFileName(const std::string& runName) {
  return "OrvekPROFILE_" + withoutTrailingBlanks(runName) + ".svg";
}

std::string profileSvgText(const ProfileChartInput& input) {
  const ChartContent content = chartContent(input);
  const PlotFrame frame = plotFrame(content, input.terrain);
  const AxisTicks xTicks = axisTicks(frame.distanceNm);
  const AxisTicks yTicks = axisTicks(frame.altitudeFeet);
  const std::string runName = xmlText(withoutTrailingBlanks(input.runName));

  SvgText svg;
  writeHead(svg, runName);
  writeDefinitions(svg, frame);
  writeBackground(svg, frame);
  writeGrid(svg, frame, xTicks, yTicks);
  if (input.terrain) writeNoDataStretches(svg, frame, content, *input.terrain);
  writeTurnSpans(svg, frame, input.turns);
  if (input.terrain) writeTerrainArea(svg, frame, *input.terrain);
  writePolylines(svg, frame, content.clearancePlane.runs, "clearance-plane",
                 " stroke=\"" + std::string(CLEARANCE_PLANE_COLOUR) +
                     R"(" stroke-width="1.5" stroke-dasharray="7 4")");
  if (input.terrain) writeBelowSteps(svg, frame, content, *input.terrain);
  writeAltitudeLine(svg, frame, content.withoutDecrement, "path-without-decrement",
                    " stroke=\"" + std::string(WITHOUT_DECREMENT_COLOUR) +
                        R"(" stroke-width="1.2")");
  writeAltitudeLine(svg, frame, content.mainPath, "main-path",
                    " stroke=\"" + std::string(MAIN_PATH_COLOUR) +
                        R"(" stroke-width="2.5" stroke-linejoin="round")");
  writeMarkers(svg, frame, content.mainPath);
  writeLevelEnds(svg, frame, content);
  if (input.terrain) writeLeastClearance(svg, frame, *input.terrain);
  writeTurnLabels(svg, frame, input.turns);
  writeAxes(svg, frame, xTicks, yTicks);
  writeTitle(svg, runName);
  writeLegend(svg, input);
  writeFooter(svg, input);
  svg.line("</svg>");
  return svg.text();
}

void writeProfileSvg(const std::string& fileName, const ProfileChartInput& input) {
  const std::string text = profileSvgText(input);
  OutputTextFile file(fileName);
  file.write(text);
  file.close();
}

}  // namespace orvek
