// The plan view's route and its areas: the paths as places on the map, the
// corridor between the splay limits, the steps of the terrain check, the
// turns' arcs, the level ends and the points.
#include <algorithm>
#include <array>
#include <cmath>

#include "html/plan_parts.h"
#include "model/constants.h"
#include "plane/convex_hull.h"
#include "profile/level_ends.h"
#include "text/number_text.h"

namespace orvek::html {

namespace {

using chart::pointsText;
using chart::pointText;
namespace colour = chart::colour;

// The map's edges beyond which neither a graticule nor a relief is drawn.
constexpr double LONGITUDE_RANGE_DEG = 1000.0;
constexpr double LATITUDE_RANGE_DEG = 200.0;

// A place the map can show: finite, a latitude on the earth, not the fill
// value of a variant never computed.
bool isDrawable(double latitudeDeg, double longitudeDeg) {
  return std::isfinite(latitudeDeg) && std::isfinite(longitudeDeg) &&
         std::fabs(latitudeDeg) <= 90.0 && std::fabs(longitudeDeg) < double{UNSET_VALUE};
}

PlaceLine placeLine(const TrackTable& table, int pointCount, PathVariant variant) {
  PlaceLine line;
  for (int p = 1; p <= pointCount; ++p) {
    const float latitude = table(variant, LAT, p);
    const float longitude = table(variant, LONG, p);
    if (isDrawable(double{latitude}, double{longitude})) {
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
    if (isDrawable(place.latitudeDeg, place.longitudeDeg)) {
      line.push_back(place);
    } else {
      line.push_back(std::nullopt);
    }
  }
  return line;
}

std::vector<ReportPlace> presentPlaces(const PlaceLine& line) {
  std::vector<ReportPlace> places;
  for (const std::optional<ReportPlace>& place : line) {
    if (place) places.push_back(*place);
  }
  return places;
}

// The convex hull of the points, its corners in the order of the plane
// helpers' hull.
std::vector<SvgPoint> convexHull(const std::vector<SvgPoint>& points) {
  return convexHullOf(points, [](const SvgPoint& point) { return PlanePoint{point.x, point.y}; });
}

// The corridor areas of the steps as one path, each area's hull a closed
// part of it.
std::string corridorAreasPath(const PlanFrame& frame, const PlanRoute& route) {
  std::string path;
  for (const std::vector<ReportPlace>& area : route.corridorAreas) {
    std::vector<SvgPoint> points;
    for (const ReportPlace& corner : area) points.push_back(drawingPoint(frame, corner));
    const std::vector<SvgPoint> hull = convexHull(points);
    if (hull.size() < 3) continue;
    for (std::size_t k = 0; k < hull.size(); ++k) {
      path += (k == 0 ? (path.empty() ? "M" : " M") : " L") + pointText(hull[k]);
    }
    path += " Z";
  }
  return path;
}

std::string stepTitle(const ReportStep& step) {
  std::string title = "step " + std::to_string(step.step) + ", points " +
                      std::to_string(step.fromPoint) + " to " + std::to_string(step.toPoint) +
                      ": " + stepVerdictText(step.verdict);
  if (hasLeastClearance(step)) {
    title += ", least clearance " + decimalTextRoundedDown(step.leastClearanceFeet, 1) + " ft";
    if (!step.leastObstacle.empty()) title += " at the obstacle " + step.leastObstacle;
  }
  return title;
}

// The step's area in drawing units: its corners as the check took them, or
// the main path from its first point to its last when it has none.
std::vector<SvgPoint> stepOutline(const PlanFrame& frame, const PlanRoute& route,
                                  const ReportStep& step) {
  std::vector<SvgPoint> points;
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

Markup stepStyle(ReportStepVerdict verdict, bool isArea) {
  switch (verdict) {
    case ReportStepVerdict::Below:
      return isArea ? xmlAttribute("fill", colour::BELOW) + R"( fill-opacity="0.55")" +
                          xmlAttribute("stroke", colour::BELOW) + R"( stroke-width="1")"
                    : R"( fill="none")" + xmlAttribute("stroke", colour::BELOW) +
                          R"( stroke-opacity="0.7" stroke-width="10")";
    case ReportStepVerdict::NoData:
      return isArea ? Markup(R"svg( fill="url(#plan-no-data-hatch)" stroke="#8a8a8a" stroke-width="0.8")svg")
                    : Markup(R"( fill="none" stroke="#9a9a9a" stroke-opacity="0.8" stroke-width="10")");
    case ReportStepVerdict::Clear:
      return isArea ? Markup(R"( fill="#000000" fill-opacity="0" stroke="none")")
                    : Markup(R"( fill="none" stroke="#000000" stroke-opacity="0" stroke-width="10")");
  }
  return {};
}

const char* stepClass(ReportStepVerdict verdict) {
  switch (verdict) {
    case ReportStepVerdict::Below: return "plan-step below";
    case ReportStepVerdict::NoData: return "plan-step no-data";
    case ReportStepVerdict::Clear: return "plan-step clear";
  }
  return "plan-step";
}

void writeStep(MarkupDocument& svg, const std::vector<SvgPoint>& outline, const ReportStep& step) {
  const bool isArea = outline.size() >= 3;
  const std::string number = std::to_string(step.step);
  svg.line("<a" + xmlAttribute("href", "#step-" + number) + ">");
  const Markup common = xmlAttribute("id", "plan-step-" + number) +
                        xmlAttribute("class", stepClass(step.verdict)) +
                        stepStyle(step.verdict, isArea);
  if (isArea) {
    svg.line("<polygon" + common + xmlAttribute("points", pointsText(outline)) + ">");
  } else {
    std::vector<SvgPoint> line = outline;
    if (line.size() == 1) line.push_back(line.front());
    svg.line("<polyline" + common + R"( stroke-linecap="round")" +
             xmlAttribute("points", pointsText(line)) + ">");
  }
  svg.line(xmlElement("title", {}, stepTitle(step)));
  svg.line(isArea ? Markup("</polygon>") : Markup("</polyline>"));
  svg.line("</a>");
}

}  // namespace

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
  if (input.terrain && input.terrain->corridorWidthNm) {
    route.corridorWidthNm = input.terrain->corridorWidthNm;
    for (const ReportStep& step : input.terrain->steps) {
      const std::vector<ReportPlace> area = presentPlaces(placeLine(step.area));
      if (area.size() >= 3) route.corridorAreas.push_back(area);
    }
  }
  return route;
}

PlanFrame planFrameOf(const PlanRoute& route) {
  std::vector<ReportPlace> places = presentPlaces(route.mainPath);
  const double meanLatitude = meanLatitudeDeg(places);
  for (const PlaceLine* line : {&route.withoutDecrement, &route.leftSplay, &route.rightSplay,
                                &route.wgs84Main, &route.wgs84Left, &route.wgs84Right}) {
    for (const ReportPlace& place : presentPlaces(*line)) places.push_back(place);
  }
  for (const std::vector<ReportPlace>& area : route.corridorAreas) {
    places.insert(places.end(), area.begin(), area.end());
  }
  return planFrameOf(places, meanLatitude, MAP_BOX);
}

bool isMapInRange(const PlanFrame& frame) {
  const double edges[] = {frame.westDeg(), frame.eastDeg()};
  for (const double longitude : edges) {
    if (!(std::fabs(longitude) <= LONGITUDE_RANGE_DEG)) return false;
  }
  return std::fabs(frame.southDeg()) <= LATITUDE_RANGE_DEG &&
         std::fabs(frame.northDeg()) <= LATITUDE_RANGE_DEG;
}

SvgPoint drawingPoint(const PlanFrame& frame, const ReportPlace& place) {
  return {frame.xOf(place), frame.yOf(place)};
}

std::optional<SvgPoint> leftNormal(const PlanFrame& frame, const PlaceLine& line, std::size_t i) {
  const std::optional<ReportPlace>& here = line[i];
  const std::optional<ReportPlace>& before = i > 0 && line[i - 1] ? line[i - 1] : here;
  const std::optional<ReportPlace>& after = i + 1 < line.size() && line[i + 1] ? line[i + 1] : here;
  if (!before || !after) return std::nullopt;
  const SvgPoint a = drawingPoint(frame, *before);
  const SvgPoint b = drawingPoint(frame, *after);
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (!(length > 0.0)) return std::nullopt;
  return SvgPoint{(b.y - a.y) / length, -(b.x - a.x) / length};
}

// The ground the check covered: with --corridor each step's corridor area,
// else between the splay limits each step's quadrilateral; each as its
// convex hull, all turned the same way so that one path fills their union.
void writeCorridor(MarkupDocument& svg, const PlanFrame& frame, const PlanRoute& route) {
  const bool corridor = route.corridorWidthNm.has_value();
  if (!route.splayOn && !corridor) return;
  std::string path = corridor ? corridorAreasPath(frame, route) : std::string();
  for (std::size_t i = 0; !corridor && i + 1 < route.leftSplay.size() &&
                          i + 1 < route.rightSplay.size();
       ++i) {
    const std::array corners = {route.leftSplay[i], route.leftSplay[i + 1],
                                route.rightSplay[i + 1], route.rightSplay[i]};
    std::vector<SvgPoint> points;
    for (const std::optional<ReportPlace>& corner : corners) {
      if (corner) points.push_back(drawingPoint(frame, *corner));
    }
    if (points.size() < 4) continue;
    const std::vector<SvgPoint> hull = convexHull(points);
    if (hull.size() < 3) continue;
    for (std::size_t k = 0; k < hull.size(); ++k) {
      path += (k == 0 ? (path.empty() ? "M" : " M") : " L") + pointText(hull[k]);
    }
    path += " Z";
  }
  if (path.empty()) return;
  svg.line("<path id=\"plan-corridor\"" + xmlAttribute("fill", colour::CORRIDOR) +
           R"( fill-opacity="0.09" fill-rule="nonzero" stroke="none")" + xmlAttribute("d", path) +
           "/>");
}

void writePlacePolylines(MarkupDocument& svg, const PlanFrame& frame, const PlaceLine& line,
                         std::string_view id, const Markup& style) {
  std::vector<std::optional<SvgPoint>> points;
  for (const std::optional<ReportPlace>& place : line) {
    points.push_back(place ? std::optional(drawingPoint(frame, *place)) : std::nullopt);
  }
  const std::vector<std::vector<SvgPoint>> runs = chart::unbrokenRuns(points);
  if (runs.empty()) return;
  svg.line("<g" + xmlAttribute("id", id) + " fill=\"none\"" + style + ">");
  for (const std::vector<SvgPoint>& run : runs) {
    if (run.size() < 2) continue;
    svg.line("<polyline" + xmlAttribute("points", pointsText(run)) + "/>");
  }
  svg.line("</g>");
}

// Every step of the check as a place to link to, BELOW steps filled red,
// NO DATA steps hatched, each linked to its row of the step table.
void writeSteps(MarkupDocument& svg, const PlanFrame& frame, const PlanRoute& route,
                const ReportTerrain& terrain) {
  svg.line(R"(<g id="plan-steps">)");
  // Clear steps first, so that the marked ones lie on top.
  for (const bool marked : {false, true}) {
    for (const ReportStep& step : terrain.steps) {
      if ((step.verdict != ReportStepVerdict::Clear) != marked) continue;
      const std::vector<SvgPoint> outline = stepOutline(frame, route, step);
      if (!outline.empty()) writeStep(svg, outline, step);
    }
  }
  svg.line("</g>");
}

std::vector<std::size_t> turnArcIndices(const PlanRoute& route, const ReportPageInput& input,
                                        std::size_t k) {
  std::vector<std::size_t> indices;
  const TurnArcExtent& arc = input.turnArcs[k];
  if (!arc.hasArc || input.table == nullptr) return indices;
  const float low = std::min(arc.firstTrkFeet, arc.lastTrkFeet);
  const float high = std::max(arc.firstTrkFeet, arc.lastTrkFeet);
  for (std::size_t i = 0; i < route.mainPath.size(); ++i) {
    const float trk = (*input.table)(WithDecrement, TRK, static_cast<int>(i) + 1);
    if (route.mainPath[i] && trk >= low && trk <= high) indices.push_back(i);
  }
  return indices;
}

// The main path's points inside the stretch of each turn's arc.
void writeTurnArcs(MarkupDocument& svg, const PlanFrame& frame, const PlanRoute& route,
                   const ReportPageInput& input) {
  if (input.table == nullptr) return;
  svg.line(R"(<g id="plan-turns" fill="none")" + xmlAttribute("stroke", colour::TURN) +
           R"( stroke-width="9" stroke-opacity="0.6" stroke-linecap="round" stroke-linejoin="round">)");
  const std::size_t count = std::min(input.turnArcs.size(), input.turns.turns.size());
  for (std::size_t k = 0; k < count; ++k) {
    std::vector<SvgPoint> points;
    for (const std::size_t i : turnArcIndices(route, input, k)) {
      points.push_back(drawingPoint(frame, *route.mainPath[i]));
    }
    if (points.empty()) continue;
    if (points.size() == 1) points.push_back(points.front());
    svg.line("<polyline class=\"plan-turn\"" +
             xmlAttribute("id", "plan-turn-" + std::to_string(k + 1)) +
             xmlAttribute("points", pointsText(points)) + "/>");
  }
  svg.line("</g>");
}

void writeLevelEnds(MarkupDocument& svg, const PlanFrame& frame, const PlanRoute& route,
                    const ReportPageInput& input) {
  if (input.table == nullptr) return;
  svg.line("<g id=\"plan-level-ends\"" + xmlAttribute("stroke", colour::LEVEL_END) +
           R"( stroke-width="2.5">)");
  for (const int point : levelEndPointNumbers(*input.table, route.pointCount)) {
    const auto i = static_cast<std::size_t>(point - 1);
    if (i >= route.mainPath.size() || !route.mainPath[i]) continue;
    const std::optional<SvgPoint> left = leftNormal(frame, route.mainPath, i);
    if (!left) continue;
    const SvgPoint at = drawingPoint(frame, *route.mainPath[i]);
    svg.line(chart::lineElement(" class=\"plan-level-end\"" +
                                    xmlAttribute("id", "plan-level-end-" + std::to_string(point)),
                                at.x - 9.0 * left->x, at.y - 9.0 * left->y, at.x + 9.0 * left->x,
                                at.y + 9.0 * left->y));
  }
  svg.line("</g>");
}

// Every point as a dot.
void writePoints(MarkupDocument& svg, const PlanFrame& frame, const PlanRoute& route) {
  svg.line("<g id=\"plan-points\"" + xmlAttribute("fill", colour::MAIN_PATH) + ">");
  for (const std::optional<ReportPlace>& place : route.mainPath) {
    if (!place) continue;
    const SvgPoint at = drawingPoint(frame, *place);
    svg.line(chart::circleElement(" class=\"plan-point\"", at.x, at.y, R"( r="2.2")"));
  }
  svg.line("</g>");
}

}  // namespace orvek::html
