#include "html/plan_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "html/markup.h"
#include "html/plan_projection.h"
#include "html/route_verdict.h"
#include "profile/level_ends.h"
#include "text/number_text.h"
#include "text/xml_text.h"

namespace orvek {

namespace {

using namespace html;

// The drawing, in SVG user units (pixels at the natural size).
constexpr double DRAWING_WIDTH = 1100.0;
constexpr double DRAWING_HEIGHT = 700.0;
constexpr DrawingBox MAP_BOX{72.0, 16.0, 788.0, 630.0};
constexpr double PANEL_LEFT = 884.0;
constexpr double LEGEND_TOP = 176.0;
constexpr double LEGEND_ROW = 20.0;
constexpr double SCALE_BAR_MAX_WIDTH = 170.0;
constexpr int GRATICULE_MAX_LINES = 8;
constexpr int POINT_NUMBER_EVERY = 10;

constexpr std::string_view MAIN_PATH_COLOUR = "#1d3f8f";
constexpr std::string_view WITHOUT_DECREMENT_COLOUR = "#2a9d8f";
constexpr std::string_view SPLAY_COLOUR = "#5c6670";
constexpr std::string_view CORRIDOR_COLOUR = "#1d3f8f";
constexpr std::string_view TURN_COLOUR = "#f4a261";
constexpr std::string_view LEVEL_END_COLOUR = "#7b2cbf";
constexpr std::string_view BELOW_COLOUR = "#d62828";
constexpr std::string_view WGS84_COLOUR = "#c2185b";
constexpr std::string_view GRATICULE_COLOUR = "#9aa4ad";

// A place the map can show: finite, a latitude on the earth, not the fill
// value of a variant never computed.
bool isDrawable(float latitudeDeg, float longitudeDeg) {
  return std::isfinite(latitudeDeg) && std::isfinite(longitudeDeg) &&
         std::fabs(latitudeDeg) <= 90.0f && std::fabs(longitudeDeg) < UNSET_VALUE;
}

// Per point 1 to pointCount, the place of one path, or none where it
// cannot be drawn.
using PlaceLine = std::vector<std::optional<ReportPlace>>;

PlaceLine placeLine(const TrackTable& table, int pointCount, PathVariant variant) {
  PlaceLine line;
  for (int p = 1; p <= pointCount; ++p) {
    const float latitude = table(variant, LAT, p);
    const float longitude = table(variant, LONG, p);
    if (isDrawable(latitude, longitude)) {
      line.push_back(ReportPlace{double{latitude}, double{longitude}});
    } else {
      line.push_back(std::nullopt);
    }
  }
  return line;
}

PlaceLine placeLine(const std::vector<ReportPlace>& places) {
  PlaceLine line;
  for (const ReportPlace& place : places) {
    if (std::isfinite(place.latitudeDeg) && std::isfinite(place.longitudeDeg) &&
        std::fabs(place.latitudeDeg) <= 90.0) {
      line.push_back(place);
    } else {
      line.push_back(std::nullopt);
    }
  }
  return line;
}

// The paths of the run over its points.
struct PlanRoute {
  int pointCount = 0;
  bool splayOn = false;
  PlaceLine mainPath;
  PlaceLine withoutDecrement;
  PlaceLine leftSplay;
  PlaceLine rightSplay;
  PlaceLine wgs84Main;
  PlaceLine wgs84Left;
  PlaceLine wgs84Right;
};

PlanRoute planRouteOf(const ReportPageInput& input) {
  PlanRoute route;
  route.splayOn = input.path.splayFlag == 1.0f;
  if (input.table != nullptr) {
    route.pointCount = std::clamp(input.pointCount, 0, MAX_POINTS);
    const TrackTable& table = *input.table;
    route.mainPath = placeLine(table, route.pointCount, WithDecrement);
    route.withoutDecrement = placeLine(table, route.pointCount, WithoutDecrement);
    if (route.splayOn) {
      route.leftSplay = placeLine(table, route.pointCount, LeftSplay);
      route.rightSplay = placeLine(table, route.pointCount, RightSplay);
    }
  }
  if (input.wgs84) {
    route.wgs84Main = placeLine(input.wgs84->mainPath);
    route.wgs84Left = placeLine(input.wgs84->leftSplay);
    route.wgs84Right = placeLine(input.wgs84->rightSplay);
  }
  return route;
}

std::vector<ReportPlace> presentPlaces(const PlaceLine& line) {
  std::vector<ReportPlace> places;
  for (const std::optional<ReportPlace>& place : line) {
    if (place) places.push_back(*place);
  }
  return places;
}

// The map that shows every path of the route, about the mean latitude of
// the main path.
PlanFrame planFrameOf(const PlanRoute& route) {
  std::vector<ReportPlace> places = presentPlaces(route.mainPath);
  const double meanLatitude = meanLatitudeDeg(places);
  for (const PlaceLine* line : {&route.withoutDecrement, &route.leftSplay, &route.rightSplay,
                                &route.wgs84Main, &route.wgs84Left, &route.wgs84Right}) {
    for (const ReportPlace& place : presentPlaces(*line)) places.push_back(place);
  }
  return html::planFrameOf(places, meanLatitude, MAP_BOX);
}

struct DrawingPoint {
  double x = 0.0;
  double y = 0.0;
};

DrawingPoint drawingPoint(const PlanFrame& frame, const ReportPlace& place) {
  return {frame.xOf(place), frame.yOf(place)};
}

std::string pointText(const DrawingPoint& point) {
  return coordinateText(point.x) + "," + coordinateText(point.y);
}

std::string pointsText(const std::vector<DrawingPoint>& points) {
  std::string text;
  for (const DrawingPoint& point : points) {
    if (!text.empty()) text += ' ';
    text += pointText(point);
  }
  return text;
}

// The runs of consecutive drawable places of a line, in drawing units.
std::vector<std::vector<DrawingPoint>> unbrokenRuns(const PlanFrame& frame, const PlaceLine& line) {
  std::vector<std::vector<DrawingPoint>> runs;
  bool open = false;
  for (const std::optional<ReportPlace>& place : line) {
    if (!place) {
      open = false;
      continue;
    }
    if (!open) runs.emplace_back();
    runs.back().push_back(drawingPoint(frame, *place));
    open = true;
  }
  return runs;
}

// The convex hull of the points, counter-clockwise on the page (Andrew's
// monotone chain).
std::vector<DrawingPoint> convexHull(std::vector<DrawingPoint> points) {
  std::sort(points.begin(), points.end(), [](const DrawingPoint& a, const DrawingPoint& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  if (points.size() < 3) return points;
  auto cross = [](const DrawingPoint& o, const DrawingPoint& a, const DrawingPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<DrawingPoint> hull(2 * points.size());
  std::size_t k = 0;
  for (const DrawingPoint& point : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], point) <= 0.0) --k;
    hull[k++] = point;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}

// The unit vector to the left of the direction of travel at point index i
// of a line, from its neighbours; none for a point without neighbours.
std::optional<DrawingPoint> leftNormal(const PlanFrame& frame, const PlaceLine& line,
                                       std::size_t i) {
  const std::optional<ReportPlace>& here = line[i];
  const std::optional<ReportPlace>& before = i > 0 && line[i - 1] ? line[i - 1] : here;
  const std::optional<ReportPlace>& after = i + 1 < line.size() && line[i + 1] ? line[i + 1] : here;
  if (!before || !after) return std::nullopt;
  const DrawingPoint a = drawingPoint(frame, *before);
  const DrawingPoint b = drawingPoint(frame, *after);
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (!(length > 0.0)) return std::nullopt;
  return DrawingPoint{(b.y - a.y) / length, -(b.x - a.x) / length};
}

// A label on a white halo, so that it stays legible over lines and relief.
std::string haloText(std::string_view extra, double x, double y, std::string_view anchor,
                     std::string_view text) {
  return "<text" + std::string(extra) + xmlAttribute("x", coordinateText(x)) +
         xmlAttribute("y", coordinateText(y)) + xmlAttribute("text-anchor", anchor) +
         R"( stroke="#ffffff" stroke-width="3" stroke-linejoin="round" paint-order="stroke">)" +
         std::string(text) + "</text>";
}

void writeHead(MarkupText& svg, const ReportPageInput& input) {
  const std::string width = decimalText(DRAWING_WIDTH, 0);
  const std::string height = decimalText(DRAWING_HEIGHT, 0);
  svg.line(R"(<svg xmlns="http://www.w3.org/2000/svg" id="plan-drawing" class="plan")" +
           xmlAttribute("width", width) + xmlAttribute("height", height) +
           xmlAttribute("viewBox", "0 0 " + width + " " + height) +
           R"( font-family="sans-serif" font-size="12" role="img">)");
  svg.line("<title>Plan view of " + xmlText(input.identity.runName) + "</title>");
  svg.line("<defs>");
  svg.line(R"(<clipPath id="plan-map-clip">)");
  svg.line("<rect" + xmlAttribute("x", coordinateText(MAP_BOX.left)) +
           xmlAttribute("y", coordinateText(MAP_BOX.top)) +
           xmlAttribute("width", coordinateText(MAP_BOX.width)) +
           xmlAttribute("height", coordinateText(MAP_BOX.height)) + "/>");
  svg.line("</clipPath>");
  svg.line(R"(<pattern id="plan-no-data-hatch" width="7" height="7" patternUnits="userSpaceOnUse")"
           R"svg( patternTransform="rotate(45)">)svg");
  svg.line(R"(<rect x="0" y="0" width="7" height="7" fill="#e9e9e9" fill-opacity="0.85"/>)");
  svg.line(R"(<line x1="0" y1="0" x2="0" y2="7" stroke="#8a8a8a" stroke-width="3"/>)");
  svg.line("</pattern>");
  svg.line("</defs>");
  svg.line(R"(<rect id="plan-background" x="0" y="0")" + xmlAttribute("width", width) +
           xmlAttribute("height", height) + R"( fill="#ffffff"/>)");
  svg.line("<rect id=\"plan-map-ground\"" + xmlAttribute("x", coordinateText(MAP_BOX.left)) +
           xmlAttribute("y", coordinateText(MAP_BOX.top)) +
           xmlAttribute("width", coordinateText(MAP_BOX.width)) +
           xmlAttribute("height", coordinateText(MAP_BOX.height)) + R"( fill="#f7f9fb"/>)");
}

void writeRelief(MarkupText& svg, const PlanFrame& frame, const ReliefPicture& relief) {
  const double x1 = frame.xOfLongitude(relief.window.westDeg);
  const double x2 = frame.xOfLongitude(relief.window.eastDeg);
  const double y1 = frame.yOfLatitude(relief.window.northDeg);
  const double y2 = frame.yOfLatitude(relief.window.southDeg);
  svg.line("<image id=\"plan-relief\"" + xmlAttribute("x", coordinateText(x1)) +
           xmlAttribute("y", coordinateText(y1)) + xmlAttribute("width", coordinateText(x2 - x1)) +
           xmlAttribute("height", coordinateText(y2 - y1)) +
           R"( preserveAspectRatio="none" href=")" + dataUri("image/png", relief.png) + "\"/>");
}

struct GraticuleLines {
  double stepMinutes = 60.0;
  std::vector<double> valuesDeg;
};

GraticuleLines graticuleLines(double lowDeg, double highDeg) {
  GraticuleLines lines;
  lines.stepMinutes = graticuleStepMinutes(highDeg - lowDeg, GRATICULE_MAX_LINES);
  const double first = std::ceil(lowDeg * 60.0 / lines.stepMinutes);
  const double last = std::floor(highDeg * 60.0 / lines.stepMinutes);
  for (double k = first; k <= last; k += 1.0) lines.valuesDeg.push_back(k * lines.stepMinutes / 60.0);
  return lines;
}

GraticuleLines latitudeLines(const PlanFrame& frame) {
  GraticuleLines lines = graticuleLines(frame.southDeg(), frame.northDeg());
  std::erase_if(lines.valuesDeg, [](double latitude) { return std::fabs(latitude) > 90.0; });
  return lines;
}

GraticuleLines longitudeLines(const PlanFrame& frame) {
  return graticuleLines(frame.westDeg(), frame.eastDeg());
}

void writeGraticule(MarkupText& svg, const PlanFrame& frame) {
  const DrawingBox& box = frame.box();
  svg.line("<g id=\"plan-graticule\" stroke=\"" + std::string(GRATICULE_COLOUR) +
           R"(" stroke-width="0.7" stroke-dasharray="3 3">)");
  for (const double latitude : latitudeLines(frame).valuesDeg) {
    const double y = frame.yOfLatitude(latitude);
    svg.line("<line class=\"parallel\"" + xmlAttribute("x1", coordinateText(box.left)) +
             xmlAttribute("y1", coordinateText(y)) + xmlAttribute("x2", coordinateText(box.right())) +
             xmlAttribute("y2", coordinateText(y)) + "/>");
  }
  for (const double longitude : longitudeLines(frame).valuesDeg) {
    const double x = frame.xOfLongitude(longitude);
    svg.line("<line class=\"meridian\"" + xmlAttribute("x1", coordinateText(x)) +
             xmlAttribute("y1", coordinateText(box.top)) + xmlAttribute("x2", coordinateText(x)) +
             xmlAttribute("y2", coordinateText(box.bottom())) + "/>");
  }
  svg.line("</g>");
}

void writeGraticuleLabels(MarkupText& svg, const PlanFrame& frame) {
  const DrawingBox& box = frame.box();
  svg.line(R"(<g id="plan-graticule-labels" fill="#333333" font-size="11">)");
  const GraticuleLines parallels = latitudeLines(frame);
  for (const double latitude : parallels.valuesDeg) {
    svg.line("<text class=\"latitude-label\"" + xmlAttribute("x", coordinateText(box.left - 4.0)) +
             xmlAttribute("y", coordinateText(frame.yOfLatitude(latitude) + 4.0)) +
             R"( text-anchor="end">)" + latitudeLabel(latitude, parallels.stepMinutes) +
             "</text>");
  }
  const GraticuleLines meridians = longitudeLines(frame);
  for (const double longitude : meridians.valuesDeg) {
    svg.line("<text class=\"longitude-label\"" +
             xmlAttribute("x", coordinateText(frame.xOfLongitude(longitude))) +
             xmlAttribute("y", coordinateText(box.bottom() + 16.0)) + R"( text-anchor="middle">)" +
             longitudeLabel(longitude, meridians.stepMinutes) + "</text>");
  }
  svg.line("</g>");
}

// The ground between the splay limits: each step's quadrilateral as its
// convex hull, all turned the same way so that one path fills their union.
void writeCorridor(MarkupText& svg, const PlanFrame& frame, const PlanRoute& route) {
  if (!route.splayOn) return;
  std::string path;
  for (std::size_t i = 0; i + 1 < route.leftSplay.size() && i + 1 < route.rightSplay.size(); ++i) {
    const std::array corners = {route.leftSplay[i], route.leftSplay[i + 1],
                                route.rightSplay[i + 1], route.rightSplay[i]};
    std::vector<DrawingPoint> points;
    for (const std::optional<ReportPlace>& corner : corners) {
      if (corner) points.push_back(drawingPoint(frame, *corner));
    }
    if (points.size() < 4) continue;
    const std::vector<DrawingPoint> hull = convexHull(points);
    if (hull.size() < 3) continue;
    for (std::size_t k = 0; k < hull.size(); ++k) {
      path += (k == 0 ? (path.empty() ? "M" : " M") : " L") + pointText(hull[k]);
    }
    path += " Z";
  }
  if (path.empty()) return;
  svg.line("<path id=\"plan-corridor\" fill=\"" + std::string(CORRIDOR_COLOUR) +
           R"(" fill-opacity="0.09" fill-rule="nonzero" stroke="none")" + xmlAttribute("d", path) +
           "/>");
}

void writePolylines(MarkupText& svg, const PlanFrame& frame, const PlaceLine& line,
                    std::string_view id, std::string_view style) {
  const std::vector<std::vector<DrawingPoint>> runs = unbrokenRuns(frame, line);
  if (runs.empty()) return;
  svg.line("<g" + xmlAttribute("id", id) + " fill=\"none\"" + std::string(style) + ">");
  for (const std::vector<DrawingPoint>& run : runs) {
    if (run.size() < 2) continue;
    svg.line("<polyline" + xmlAttribute("points", pointsText(run)) + "/>");
  }
  svg.line("</g>");
}

std::string stepTitle(const ReportStep& step) {
  std::string title = "step " + std::to_string(step.step) + ", points " +
                      std::to_string(step.fromPoint) + " to " + std::to_string(step.toPoint) +
                      ": " + stepVerdictText(step.verdict);
  if (step.hasTerrain) {
    title += ", least clearance " + decimalTextRoundedDown(step.leastClearanceFeet, 1) + " ft";
  }
  return title;
}

// The step's area in drawing units: its corners as the check took them, or
// the main path from its first point to its last when it has none.
std::vector<DrawingPoint> stepOutline(const PlanFrame& frame, const PlanRoute& route,
                                      const ReportStep& step) {
  std::vector<DrawingPoint> points;
  for (const ReportPlace& corner : step.area) {
    if (std::isfinite(corner.latitudeDeg) && std::isfinite(corner.longitudeDeg)) {
      points.push_back(drawingPoint(frame, corner));
    }
  }
  if (!points.empty()) return points;
  for (const int point : {step.fromPoint, step.toPoint}) {
    if (point >= 1 && point <= static_cast<int>(route.mainPath.size()) &&
        route.mainPath[static_cast<std::size_t>(point - 1)]) {
      points.push_back(drawingPoint(frame, *route.mainPath[static_cast<std::size_t>(point - 1)]));
    }
  }
  return points;
}

std::string stepStyle(ReportStepVerdict verdict, bool isArea) {
  switch (verdict) {
    case ReportStepVerdict::Below:
      return isArea ? " fill=\"" + std::string(BELOW_COLOUR) + "\" fill-opacity=\"0.55\" stroke=\"" +
                          std::string(BELOW_COLOUR) + "\" stroke-width=\"1\""
                    : " fill=\"none\" stroke=\"" + std::string(BELOW_COLOUR) +
                          "\" stroke-opacity=\"0.7\" stroke-width=\"10\"";
    case ReportStepVerdict::NoData:
      return isArea ? R"svg( fill="url(#plan-no-data-hatch)" stroke="#8a8a8a" stroke-width="0.8")svg"
                    : R"( fill="none" stroke="#9a9a9a" stroke-opacity="0.8" stroke-width="10")";
    case ReportStepVerdict::Clear:
      return isArea ? R"( fill="#000000" fill-opacity="0" stroke="none")"
                    : R"( fill="none" stroke="#000000" stroke-opacity="0" stroke-width="10")";
  }
  return "";
}

const char* stepClass(ReportStepVerdict verdict) {
  switch (verdict) {
    case ReportStepVerdict::Below: return "plan-step below";
    case ReportStepVerdict::NoData: return "plan-step no-data";
    case ReportStepVerdict::Clear: return "plan-step clear";
  }
  return "plan-step";
}

// Every step of the check as a place to link to, BELOW steps filled red,
// NO DATA steps hatched, each linked to its row of the step table.
void writeSteps(MarkupText& svg, const PlanFrame& frame, const PlanRoute& route,
                const ReportTerrain& terrain) {
  svg.line(R"(<g id="plan-steps">)");
  // Clear steps first, so that the marked ones lie on top.
  for (const bool marked : {false, true}) {
    for (const ReportStep& step : terrain.steps) {
      if ((step.verdict != ReportStepVerdict::Clear) != marked) continue;
      const std::vector<DrawingPoint> outline = stepOutline(frame, route, step);
      if (outline.empty()) continue;
      const bool isArea = outline.size() >= 3;
      const std::string id = "plan-step-" + std::to_string(step.step);
      svg.line("<a" + xmlAttribute("href", "#step-" + std::to_string(step.step)) + ">");
      const std::string common = xmlAttribute("id", id) + xmlAttribute("class", stepClass(step.verdict)) +
                                 stepStyle(step.verdict, isArea);
      if (isArea) {
        svg.line("<polygon" + common + xmlAttribute("points", pointsText(outline)) + ">");
      } else {
        std::vector<DrawingPoint> line = outline;
        if (line.size() == 1) line.push_back(line.front());
        svg.line("<polyline" + common + R"( stroke-linecap="round")" +
                 xmlAttribute("points", pointsText(line)) + ">");
      }
      svg.line("<title>" + stepTitle(step) + "</title>");
      svg.line(isArea ? "</polygon>" : "</polyline>");
      svg.line("</a>");
    }
  }
  svg.line("</g>");
}

// The main path's points inside the stretch of each turn's arc, with the
// turn's number, side and heading change beside the middle of the arc.
void writeTurnArcs(MarkupText& svg, const PlanFrame& frame, const PlanRoute& route,
                   const ReportPageInput& input) {
  if (input.table == nullptr) return;
  std::string labels;
  svg.line("<g id=\"plan-turns\" fill=\"none\" stroke=\"" + std::string(TURN_COLOUR) +
           R"(" stroke-width="9" stroke-opacity="0.6" stroke-linecap="round" stroke-linejoin="round">)");
  const std::size_t count = std::min(input.turnArcs.size(), input.turns.turns.size());
  for (std::size_t k = 0; k < count; ++k) {
    const TurnArcExtent& arc = input.turnArcs[k];
    if (!arc.hasArc) continue;
    const float low = std::min(arc.firstTrkFeet, arc.lastTrkFeet);
    const float high = std::max(arc.firstTrkFeet, arc.lastTrkFeet);
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < route.mainPath.size(); ++i) {
      const float trk = (*input.table)(WithDecrement, TRK, static_cast<int>(i) + 1);
      if (route.mainPath[i] && trk >= low && trk <= high) indices.push_back(i);
    }
    if (indices.empty()) continue;
    std::vector<DrawingPoint> points;
    for (const std::size_t i : indices) points.push_back(drawingPoint(frame, *route.mainPath[i]));
    if (points.size() == 1) points.push_back(points.front());
    svg.line("<polyline class=\"plan-turn\"" +
             xmlAttribute("id", "plan-turn-" + std::to_string(k + 1)) +
             xmlAttribute("points", pointsText(points)) + "/>");
    const double change = double{input.turns.turns[k].headingChange};
    std::string label = "turn " + std::to_string(k + 1);
    if (std::isfinite(change)) {
      label += change < 0.0 ? "  L " : "  R ";
      label += decimalText(std::round(std::fabs(change)), 0) + "\u00B0";
    }
    // Outside the turn: to the left of a right turn, to the right of a left
    // one, the label running away from the arc.
    const std::size_t middle = indices[indices.size() / 2];
    DrawingPoint at = points[indices.size() / 2];
    std::string_view anchor = "middle";
    if (const std::optional<DrawingPoint> left = leftNormal(frame, route.mainPath, middle)) {
      const double side = change < 0.0 ? -1.0 : 1.0;
      const DrawingPoint outward{side * left->x, side * left->y};
      at.x += outward.x * 18.0;
      at.y += outward.y * 18.0 + (outward.y > 0.5 ? 8.0 : 0.0);
      anchor = outward.x > 0.4 ? "start" : outward.x < -0.4 ? "end" : "middle";
    }
    labels += haloText(" class=\"plan-turn-label\"", at.x, at.y + 4.0, anchor, label) + "\r\n";
  }
  svg.line("</g>");
  if (!labels.empty()) {
    svg.line(R"(<g id="plan-turn-labels" fill="#7a3e00" font-size="12" font-weight="bold">)");
    svg.lines(labels);
    svg.line("</g>");
  }
}

void writeLevelEnds(MarkupText& svg, const PlanFrame& frame, const PlanRoute& route,
                    const ReportPageInput& input) {
  if (input.table == nullptr) return;
  svg.line("<g id=\"plan-level-ends\" stroke=\"" + std::string(LEVEL_END_COLOUR) +
           R"(" stroke-width="2.5">)");
  for (const int point : levelEndPointNumbers(*input.table, route.pointCount)) {
    const auto i = static_cast<std::size_t>(point - 1);
    if (i >= route.mainPath.size() || !route.mainPath[i]) continue;
    const std::optional<DrawingPoint> left = leftNormal(frame, route.mainPath, i);
    if (!left) continue;
    const DrawingPoint at = drawingPoint(frame, *route.mainPath[i]);
    svg.line("<line class=\"plan-level-end\"" +
             xmlAttribute("id", "plan-level-end-" + std::to_string(point)) +
             xmlAttribute("x1", coordinateText(at.x - 9.0 * left->x)) +
             xmlAttribute("y1", coordinateText(at.y - 9.0 * left->y)) +
             xmlAttribute("x2", coordinateText(at.x + 9.0 * left->x)) +
             xmlAttribute("y2", coordinateText(at.y + 9.0 * left->y)) + "/>");
  }
  svg.line("</g>");
}

// Every point as a dot; points 1, 10, 20, ... and the last one numbered
// beside the path, on its left.
void writePoints(MarkupText& svg, const PlanFrame& frame, const PlanRoute& route) {
  svg.line("<g id=\"plan-points\" fill=\"" + std::string(MAIN_PATH_COLOUR) + "\">");
  for (std::size_t i = 0; i < route.mainPath.size(); ++i) {
    if (!route.mainPath[i]) continue;
    const DrawingPoint at = drawingPoint(frame, *route.mainPath[i]);
    svg.line("<circle class=\"plan-point\"" + xmlAttribute("cx", coordinateText(at.x)) +
             xmlAttribute("cy", coordinateText(at.y)) + R"( r="2.2"/>)");
  }
  svg.line("</g>");
  svg.line(R"(<g id="plan-point-numbers" fill="#10244f" font-size="11">)");
  const int last = static_cast<int>(route.mainPath.size());
  for (int point = 1; point <= last; ++point) {
    if (point != 1 && point != last && point % POINT_NUMBER_EVERY != 0) continue;
    const auto i = static_cast<std::size_t>(point - 1);
    if (!route.mainPath[i]) continue;
    DrawingPoint at = drawingPoint(frame, *route.mainPath[i]);
    if (const std::optional<DrawingPoint> left = leftNormal(frame, route.mainPath, i)) {
      at.x += left->x * 13.0;
      at.y += left->y * 13.0;
    }
    svg.line(haloText(" class=\"plan-point-number\"", at.x, at.y + 4.0, "middle",
                      std::to_string(point)));
  }
  svg.line("</g>");
}

// A ring and a cross on the cell of least clearance of every BELOW step;
// the step of least margin of the route gets a larger ring and its figures.
void writeLeastClearanceCells(MarkupText& svg, const PlanFrame& frame, const ReportTerrain& terrain,
                              const RouteVerdict& verdict) {
  svg.line(R"(<g id="plan-least-clearance" fill="none" stroke="#000000" stroke-width="1.5">)");
  for (const ReportStep& step : terrain.steps) {
    if (step.verdict != ReportStepVerdict::Below || !step.hasTerrain) continue;
    const DrawingPoint at = drawingPoint(frame, step.leastPlace);
    svg.line("<g class=\"plan-least-cell\"" +
             xmlAttribute("id", "plan-least-cell-" + std::to_string(step.step)) + ">");
    svg.line("<circle" + xmlAttribute("cx", coordinateText(at.x)) +
             xmlAttribute("cy", coordinateText(at.y)) + R"( r="4" fill="#ffffff"/>)");
    svg.line("<path" +
             xmlAttribute("d", "M" + pointText({at.x - 3.0, at.y}) + " L" +
                                pointText({at.x + 3.0, at.y}) + " M" +
                                pointText({at.x, at.y - 3.0}) + " L" +
                                pointText({at.x, at.y + 3.0})) +
             "/>");
    svg.line("</g>");
  }
  if (verdict.decisive) {
    const ReportStep& step = *verdict.decisive;
    const DrawingPoint at = drawingPoint(frame, step.leastPlace);
    svg.line("<circle id=\"plan-least-margin\"" + xmlAttribute("cx", coordinateText(at.x)) +
             xmlAttribute("cy", coordinateText(at.y)) + R"( r="9" stroke-width="2"/>)");
    const bool onTheRight = at.x < MAP_BOX.left + MAP_BOX.width * 0.7;
    svg.line(haloText(R"( id="plan-least-margin-label" fill="#000000" font-size="12")",
                      at.x + (onTheRight ? 14.0 : -14.0), at.y - 10.0,
                      onTheRight ? "start" : "end",
                      "least margin " + decimalTextRoundedDown(step.marginFeet, 1) + " ft (step " +
                          std::to_string(step.step) + ")"));
  }
  svg.line("</g>");
}

void writeNorthArrow(MarkupText& svg) {
  const double x = PANEL_LEFT + 24.0;
  svg.line(R"(<g id="plan-north-arrow">)");
  svg.line("<path" +
           xmlAttribute("d", "M" + pointText({x, 20.0}) + " L" + pointText({x + 10.0, 58.0}) + " L" +
                              pointText({x, 50.0}) + " L" + pointText({x - 10.0, 58.0}) + " Z") +
           R"( fill="#222222"/>)");
  svg.line("<text" + xmlAttribute("x", coordinateText(x)) + R"( y="76" text-anchor="middle")"
           R"( font-size="14" font-weight="bold">N</text>)");
  svg.line("<text" + xmlAttribute("x", coordinateText(x + 24.0)) +
           R"( y="44" font-size="11" fill="#333333">north up</text>)");
  svg.line("</g>");
}

// The value with as few decimals as show it whole (at most six).
std::string shortDecimalText(double value) {
  int decimals = 0;
  while (decimals < 6 && std::fabs(std::round(value * std::pow(10.0, decimals)) -
                                   value * std::pow(10.0, decimals)) > 1e-6) {
    ++decimals;
  }
  return decimalText(value, decimals);
}

void writeScaleBar(MarkupText& svg, const PlanFrame& frame) {
  const double nm = scaleBarNm(SCALE_BAR_MAX_WIDTH / frame.unitsPerNm());
  const double length = nm * frame.unitsPerNm();
  const double x = PANEL_LEFT;
  const double y = 112.0;
  svg.line(R"(<g id="plan-scale-bar" font-size="11">)");
  svg.line("<rect" + xmlAttribute("x", coordinateText(x)) + xmlAttribute("y", coordinateText(y)) +
           xmlAttribute("width", coordinateText(length / 2.0)) +
           R"( height="6" fill="#222222" stroke="#222222" stroke-width="1"/>)");
  svg.line("<rect" + xmlAttribute("x", coordinateText(x + length / 2.0)) +
           xmlAttribute("y", coordinateText(y)) + xmlAttribute("width", coordinateText(length / 2.0)) +
           R"( height="6" fill="#ffffff" stroke="#222222" stroke-width="1"/>)");
  svg.line("<text" + xmlAttribute("x", coordinateText(x)) + xmlAttribute("y", coordinateText(y - 5.0)) +
           R"( text-anchor="middle">0</text>)");
  svg.line("<text" + xmlAttribute("x", coordinateText(x + length / 2.0)) +
           xmlAttribute("y", coordinateText(y - 5.0)) + R"( text-anchor="middle">)" +
           shortDecimalText(nm / 2.0) +
           "</text>");
  svg.line("<text id=\"plan-scale-length\"" + xmlAttribute("x", coordinateText(x + length)) +
           xmlAttribute("y", coordinateText(y - 5.0)) + R"( text-anchor="middle">)" +
           shortDecimalText(nm) + " nm</text>");
  svg.line("<text" + xmlAttribute("x", coordinateText(x)) + xmlAttribute("y", coordinateText(y + 20.0)) +
           R"( fill="#555555">along meridians and the mean latitude</text>)");
  svg.line("</g>");
}

enum class Swatch { MainPath, WithoutDecrement, Splay, Corridor, Turn, LevelEnd, Point, Below,
                    LeastCell, NoData, Wgs84 };

std::string swatchElement(Swatch swatch, double x, double y) {
  const double middle = y - 4.0;
  auto line = [&](const std::string& style) {
    return "<line" + xmlAttribute("x1", coordinateText(x)) + xmlAttribute("y1", coordinateText(middle)) +
           xmlAttribute("x2", coordinateText(x + 24.0)) + xmlAttribute("y2", coordinateText(middle)) +
           style + "/>";
  };
  auto box = [&](const std::string& style) {
    return "<rect" + xmlAttribute("x", coordinateText(x)) +
           xmlAttribute("y", coordinateText(middle - 6.0)) + R"( width="24" height="12")" + style +
           "/>";
  };
  switch (swatch) {
    case Swatch::MainPath:
      return line(" stroke=\"" + std::string(MAIN_PATH_COLOUR) + "\" stroke-width=\"2.5\"");
    case Swatch::WithoutDecrement:
      return line(" stroke=\"" + std::string(WITHOUT_DECREMENT_COLOUR) + "\" stroke-width=\"1.2\"");
    case Swatch::Splay:
      return line(" stroke=\"" + std::string(SPLAY_COLOUR) +
                  R"(" stroke-width="1" stroke-dasharray="6 3")");
    case Swatch::Corridor:
      return box(" fill=\"" + std::string(CORRIDOR_COLOUR) + "\" fill-opacity=\"0.09\"" +
                 " stroke=\"" + std::string(SPLAY_COLOUR) + "\" stroke-width=\"0.5\"");
    case Swatch::Turn:
      return line(" stroke=\"" + std::string(TURN_COLOUR) +
                  R"(" stroke-width="9" stroke-opacity="0.6" stroke-linecap="round")");
    case Swatch::LevelEnd:
      return "<line" + xmlAttribute("x1", coordinateText(x + 12.0)) +
             xmlAttribute("y1", coordinateText(middle - 8.0)) +
             xmlAttribute("x2", coordinateText(x + 12.0)) +
             xmlAttribute("y2", coordinateText(middle + 8.0)) + " stroke=\"" +
             std::string(LEVEL_END_COLOUR) + "\" stroke-width=\"2.5\"/>";
    case Swatch::Point:
      return "<circle" + xmlAttribute("cx", coordinateText(x + 12.0)) +
             xmlAttribute("cy", coordinateText(middle)) + " r=\"2.2\" fill=\"" +
             std::string(MAIN_PATH_COLOUR) + "\"/>";
    case Swatch::Below:
      return box(" fill=\"" + std::string(BELOW_COLOUR) + "\" fill-opacity=\"0.55\" stroke=\"" +
                 std::string(BELOW_COLOUR) + "\" stroke-width=\"1\"");
    case Swatch::LeastCell:
      return "<circle" + xmlAttribute("cx", coordinateText(x + 12.0)) +
             xmlAttribute("cy", coordinateText(middle)) +
             R"( r="4" fill="#ffffff" stroke="#000000" stroke-width="1.5"/>)";
    case Swatch::NoData:
      return box(R"svg( fill="url(#plan-no-data-hatch)" stroke="#8a8a8a" stroke-width="0.8")svg");
    case Swatch::Wgs84:
      return line(" stroke=\"" + std::string(WGS84_COLOUR) +
                  R"(" stroke-width="1.5" stroke-dasharray="4 2")");
  }
  return "";
}

struct LegendEntry {
  Swatch swatch;
  std::string label;
};

std::vector<LegendEntry> legendEntries(const ReportPageInput& input, const PlanRoute& route) {
  std::vector<LegendEntry> entries = {
      {Swatch::MainPath, "main path"},
      {Swatch::WithoutDecrement, "path without decrement"},
  };
  if (route.splayOn) {
    entries.push_back({Swatch::Splay, "splay limits"});
    entries.push_back({Swatch::Corridor, "corridor between them"});
  }
  entries.push_back({Swatch::Turn, "turn arc"});
  entries.push_back({Swatch::LevelEnd, "level end point"});
  entries.push_back({Swatch::Point, "point (numbered every 10)"});
  if (input.terrain) {
    entries.push_back({Swatch::Below, "step below the clearance"});
    entries.push_back({Swatch::LeastCell, "its least-clearance cell"});
    entries.push_back({Swatch::NoData, "step without terrain data"});
  }
  if (input.wgs84) entries.push_back({Swatch::Wgs84, "WGS-84 path"});
  return entries;
}

// The height colours of the relief as a bar, highest at the top, with the
// height of each stop beside it.
double writeReliefScale(MarkupText& svg, const ReliefPicture& relief, double top) {
  const std::vector<HeightColour>& stops = relief.colourScale;
  if (stops.size() < 2) return top;
  const double low = stops.front().heightFeet;
  const double high = stops.back().heightFeet;
  if (!(high > low)) return top;
  const double barTop = top + 22.0;
  const double barHeight = std::min(180.0, DRAWING_HEIGHT - 40.0 - barTop);
  svg.line(R"(<g id="plan-relief-scale" font-size="11">)");
  svg.line(R"(<linearGradient id="plan-relief-gradient" x1="0" y1="1" x2="0" y2="0">)");
  for (const HeightColour& stop : stops) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", stop.red, stop.green, stop.blue);
    svg.line("<stop" + xmlAttribute("offset", decimalText((stop.heightFeet - low) / (high - low), 4)) +
             xmlAttribute("stop-color", colour) + "/>");
  }
  svg.line("</linearGradient>");
  svg.line("<text" + xmlAttribute("x", coordinateText(PANEL_LEFT)) +
           xmlAttribute("y", coordinateText(top + 10.0)) + ">terrain height (ft), shaded</text>");
  svg.line("<rect" + xmlAttribute("x", coordinateText(PANEL_LEFT)) +
           xmlAttribute("y", coordinateText(barTop)) +
           xmlAttribute("height", coordinateText(barHeight)) +
           R"svg( width="16" fill="url(#plan-relief-gradient)" stroke="#555555" stroke-width="0.5"/>)svg");
  for (const HeightColour& stop : stops) {
    const double y = barTop + barHeight * (high - stop.heightFeet) / (high - low);
    svg.line("<line" + xmlAttribute("x1", coordinateText(PANEL_LEFT + 16.0)) +
             xmlAttribute("y1", coordinateText(y)) + xmlAttribute("x2", coordinateText(PANEL_LEFT + 20.0)) +
             xmlAttribute("y2", coordinateText(y)) + R"( stroke="#555555"/>)");
    svg.line("<text class=\"relief-height\"" + xmlAttribute("x", coordinateText(PANEL_LEFT + 24.0)) +
             xmlAttribute("y", coordinateText(y + 4.0)) + ">" + decimalText(stop.heightFeet, 0) +
             "</text>");
  }
  svg.line("</g>");
  return barTop + barHeight;
}

void writeLegend(MarkupText& svg, const ReportPageInput& input, const PlanRoute& route) {
  svg.line(R"(<g id="plan-legend" font-size="11">)");
  double y = LEGEND_TOP;
  for (const LegendEntry& entry : legendEntries(input, route)) {
    svg.line(R"(<g class="legend-entry">)");
    svg.line(swatchElement(entry.swatch, PANEL_LEFT, y));
    svg.line("<text class=\"legend-label\"" + xmlAttribute("x", coordinateText(PANEL_LEFT + 32.0)) +
             xmlAttribute("y", coordinateText(y)) + ">" + entry.label + "</text>");
    svg.line("</g>");
    y += LEGEND_ROW;
  }
  svg.line("</g>");
  if (input.relief) writeReliefScale(svg, *input.relief, y);
}

void writeCaption(MarkupText& svg, const PlanFrame& frame) {
  const double mean = frame.projection().meanLatitudeDeg();
  svg.line("<text id=\"plan-caption\"" + xmlAttribute("x", coordinateText(MAP_BOX.left)) +
           R"( y="688" font-size="11" fill="#555555">)"
           "Equirectangular about the mean latitude of the route, " +
           latitudeLabel(mean, 0.1) + "; north up.</text>");
}

}  // namespace

namespace html {

double graticuleStepMinutes(double spanDeg, int maxLines) {
  static constexpr double STEPS[] = {0.1,  0.2,  0.5,  1.0,   2.0,   5.0,   10.0,  15.0,
                                     20.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0,
                                     3600.0, 5400.0};
  const double spanMinutes = std::fabs(spanDeg) * 60.0;
  for (const double step : STEPS) {
    if (spanMinutes / step <= maxLines) return step;
  }
  return STEPS[std::size(STEPS) - 1];
}

double scaleBarNm(double maxNm) {
  if (!(maxNm > 0.0) || !std::isfinite(maxNm)) return 1.0;
  const double power = std::pow(10.0, std::floor(std::log10(maxNm)));
  for (const double multiple : {5.0, 2.0, 1.0}) {
    if (multiple * power <= maxNm) return multiple * power;
  }
  return power;
}

namespace {

std::string angleLabel(double degrees, double stepMinutes, const char* positive,
                       const char* negative) {
  const bool tenths = stepMinutes < 1.0;
  const double units = std::round(std::fabs(degrees) * 60.0 * (tenths ? 10.0 : 1.0));
  const double perDegree = tenths ? 600.0 : 60.0;
  const double wholeDegrees = std::floor(units / perDegree);
  const double minuteUnits = units - wholeDegrees * perDegree;
  char text[64];
  if (tenths) {
    std::snprintf(text, sizeof text, "%.0f\u00B0%02.0f.%.0f\u2032", wholeDegrees,
                  std::floor(minuteUnits / 10.0), std::fmod(minuteUnits, 10.0));
  } else {
    std::snprintf(text, sizeof text, "%.0f\u00B0%02.0f\u2032", wholeDegrees, minuteUnits);
  }
  std::string label = text;
  if (units == 0.0 || (negative[0] == 'W' && units == 180.0 * perDegree)) return label;
  return label + (degrees < 0.0 ? negative : positive);
}

}  // namespace

std::string latitudeLabel(double latitudeDeg, double stepMinutes) {
  return angleLabel(latitudeDeg, stepMinutes, "N", "S");
}

std::string longitudeLabel(double longitudeDeg, double stepMinutes) {
  return angleLabel(std::remainder(longitudeDeg, 360.0), stepMinutes, "E", "W");
}

}  // namespace html

MapWindow planMapWindow(const ReportPageInput& input) {
  const PlanFrame frame = planFrameOf(planRouteOf(input));
  MapWindow window;
  window.westDeg = frame.westDeg();
  window.eastDeg = frame.eastDeg();
  window.southDeg = std::max(-90.0, frame.southDeg());
  window.northDeg = std::min(90.0, frame.northDeg());
  window.widthCells = static_cast<int>(std::lround(frame.box().width));
  const double shownShare =
      (window.northDeg - window.southDeg) / (frame.northDeg() - frame.southDeg());
  window.heightCells = std::max(1, static_cast<int>(std::lround(frame.box().height * shownShare)));
  return window;
}

std::string planViewSvg(const ReportPageInput& input) {
  const PlanRoute route = planRouteOf(input);
  const PlanFrame frame = planFrameOf(route);
  const RouteVerdict verdict = routeVerdictOf(input.terrain);
  MarkupText svg;
  writeHead(svg, input);
  svg.line(R"svg(<g id="plan-map" clip-path="url(#plan-map-clip)">)svg");
  if (input.relief) writeRelief(svg, frame, *input.relief);
  writeGraticule(svg, frame);
  writeCorridor(svg, frame, route);
  if (input.terrain) writeSteps(svg, frame, route, *input.terrain);
  const std::string splayStyle = " stroke=\"" + std::string(SPLAY_COLOUR) +
                                 R"(" stroke-width="1" stroke-dasharray="6 3")";
  writePolylines(svg, frame, route.leftSplay, "plan-left-splay", splayStyle);
  writePolylines(svg, frame, route.rightSplay, "plan-right-splay", splayStyle);
  writeTurnArcs(svg, frame, route, input);
  writePolylines(svg, frame, route.withoutDecrement, "plan-path-without-decrement",
                 " stroke=\"" + std::string(WITHOUT_DECREMENT_COLOUR) + "\" stroke-width=\"1.2\"");
  writePolylines(svg, frame, route.mainPath, "plan-main-path",
                 " stroke=\"" + std::string(MAIN_PATH_COLOUR) +
                     R"(" stroke-width="2.5" stroke-linejoin="round")");
  const std::string wgs84Style = " stroke=\"" + std::string(WGS84_COLOUR) +
                                 R"(" stroke-width="1.5" stroke-dasharray="4 2")";
  writePolylines(svg, frame, route.wgs84Main, "plan-wgs84-main-path", wgs84Style);
  writePolylines(svg, frame, route.wgs84Left, "plan-wgs84-left-splay", wgs84Style);
  writePolylines(svg, frame, route.wgs84Right, "plan-wgs84-right-splay", wgs84Style);
  writeLevelEnds(svg, frame, route, input);
  writePoints(svg, frame, route);
  if (input.terrain) writeLeastClearanceCells(svg, frame, *input.terrain, verdict);
  svg.line("</g>");
  svg.line("<rect id=\"plan-map-frame\"" + xmlAttribute("x", coordinateText(MAP_BOX.left)) +
           xmlAttribute("y", coordinateText(MAP_BOX.top)) +
           xmlAttribute("width", coordinateText(MAP_BOX.width)) +
           xmlAttribute("height", coordinateText(MAP_BOX.height)) +
           R"( fill="none" stroke="#000000" stroke-width="1"/>)");
  writeGraticuleLabels(svg, frame);
  writeNorthArrow(svg);
  writeScaleBar(svg, frame);
  writeLegend(svg, input, route);
  writeCaption(svg, frame);
  svg.line("</svg>");
  return svg.text();
}

}  // namespace orvek
