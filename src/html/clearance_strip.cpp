#include "html/clearance_strip.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "chart/chart_axes.h"
#include "html/markup.h"
#include "html/route_verdict.h"
#include "model/constants.h"
#include "text/number_text.h"

namespace orvek {

namespace {

using namespace html;
using chart::AxisRange;

// The profile picture's width and the place of its plot area across it.
constexpr double DRAWING_WIDTH = 1200.0;
constexpr double PLOT_LEFT = 90.0;
constexpr double PLOT_WIDTH = 1080.0;
// The strip's own height.
constexpr double DRAWING_HEIGHT = 176.0;
constexpr double PLOT_TOP = 10.0;
constexpr double PLOT_HEIGHT = 112.0;
constexpr int CLEARANCE_TICK_TARGET = 4;

constexpr std::string_view CLEAR_COLOUR = "#2b8a3e";
constexpr std::string_view BELOW_COLOUR = "#d62828";
constexpr std::string_view REQUIRED_COLOUR = "#404040";
constexpr std::string_view STATION_COLOUR = "#8b5a2b";

// The distances the profile picture spans: those of every point of the main
// path and of the path without decrement that it draws, in nautical miles
// as it computes them.
AxisRange profileDistanceRange(const ReportPageInput& input) {
  bool any = false;
  double low = 0.0;
  double high = 0.0;
  if (input.table != nullptr) {
    const int pointCount = std::clamp(input.pointCount, 0, MAX_POINTS);
    for (const PathVariant variant : {WithDecrement, WithoutDecrement}) {
      for (int p = 1; p <= pointCount; ++p) {
        const float trk = (*input.table)(variant, TRK, p);
        const float elev = (*input.table)(variant, Elev, p);
        if (!isShownValue(double{trk}) || !isShownValue(double{elev})) continue;
        const auto nm = static_cast<double>(trk / FEET_PER_NM);
        low = any ? std::min(low, nm) : nm;
        high = any ? std::max(high, nm) : nm;
        any = true;
      }
    }
  }
  return chart::distanceRangeNm(any, low, high);
}

struct StripFrame {
  AxisRange distanceNm;
  AxisRange clearanceFeet;
  double xOfNm(double nm) const {
    return PLOT_LEFT + (nm - distanceNm.low) / (distanceNm.high - distanceNm.low) * PLOT_WIDTH;
  }
  double yOfFeet(double feet) const {
    const double share = (feet - clearanceFeet.low) / (clearanceFeet.high - clearanceFeet.low);
    return PLOT_TOP + PLOT_HEIGHT - std::clamp(share, 0.0, 1.0) * PLOT_HEIGHT;
  }
};

double stationClearance(const ReportProfileStation& station) {
  return station.pathFeet - station.highestTerrainFeet;
}

bool isDrawableStation(const ReportProfileStation& station) {
  return station.hasTerrain && isShownValue(station.distanceNm) &&
         isShownValue(stationClearance(station));
}

bool isDrawableStep(const ReportStep& step) {
  return isShownValue(step.fromNm) && isShownValue(step.toNm);
}

// From 0 or the lowest clearance, whichever is lower, to the highest
// clearance or a quarter above the highest requirement, in round ticks.
AxisRange clearanceRange(const ReportTerrain& terrain) {
  double low = 0.0;
  double high = 0.0;
  for (const ReportStep& step : terrain.steps) {
    if (!isDrawableStep(step)) continue;
    if (isShownValue(step.requiredFeet)) high = std::max(high, 1.25 * step.requiredFeet);
    if (step.hasTerrain && isShownValue(step.leastClearanceFeet)) {
      low = std::min(low, step.leastClearanceFeet);
      high = std::max(high, step.leastClearanceFeet);
    }
  }
  for (const ReportProfileStation& station : terrain.profile) {
    if (!isDrawableStation(station)) continue;
    low = std::min(low, stationClearance(station));
    high = std::max(high, stationClearance(station));
  }
  if (!(high > low)) high = low + 1000.0;
  const double step = chart::niceTickStep(high - low, CLEARANCE_TICK_TARGET);
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::string point(double x, double y) { return coordinateText(x) + "," + coordinateText(y); }

void writeHead(MarkupText& svg) {
  const std::string width = decimalText(DRAWING_WIDTH, 0);
  const std::string height = decimalText(DRAWING_HEIGHT, 0);
  svg.line(R"(<svg xmlns="http://www.w3.org/2000/svg" id="strip-drawing" class="strip")" +
           xmlAttribute("width", width) + xmlAttribute("height", height) +
           xmlAttribute("viewBox", "0 0 " + width + " " + height) +
           R"( font-family="sans-serif" font-size="12" role="img">)");
  svg.line("<title>Least clearance of each step against the required clearance</title>");
  svg.line("<defs>");
  svg.line(R"(<clipPath id="strip-plot-clip"><rect)" + xmlAttribute("x", coordinateText(PLOT_LEFT)) +
           xmlAttribute("y", coordinateText(PLOT_TOP)) + xmlAttribute("width", coordinateText(PLOT_WIDTH)) +
           xmlAttribute("height", coordinateText(PLOT_HEIGHT)) + "/></clipPath>");
  svg.line(R"(<pattern id="strip-no-data-hatch" width="8" height="8" patternUnits="userSpaceOnUse")"
           R"svg( patternTransform="rotate(45)">)svg");
  svg.line(R"(<rect x="0" y="0" width="8" height="8" fill="#eeeeee"/>)");
  svg.line(R"(<line x1="0" y1="0" x2="0" y2="8" stroke="#999999" stroke-width="3"/>)");
  svg.line("</pattern>");
  svg.line("</defs>");
  svg.line(R"(<rect x="0" y="0")" + xmlAttribute("width", width) + xmlAttribute("height", height) +
           R"( fill="#ffffff"/>)");
  svg.line("<rect" + xmlAttribute("x", coordinateText(PLOT_LEFT)) +
           xmlAttribute("y", coordinateText(PLOT_TOP)) + xmlAttribute("width", coordinateText(PLOT_WIDTH)) +
           xmlAttribute("height", coordinateText(PLOT_HEIGHT)) + R"( fill="#fcfcfc"/>)");
}

void writeGridAndAxes(MarkupText& svg, const StripFrame& frame) {
  const double bottom = PLOT_TOP + PLOT_HEIGHT;
  svg.line(R"(<g id="strip-grid" stroke="#e4e4e4" stroke-width="1">)");
  for (const double nm : chart::tickValues(frame.distanceNm)) {
    const double x = frame.xOfNm(nm);
    svg.line("<line" + xmlAttribute("x1", coordinateText(x)) +
             xmlAttribute("y1", coordinateText(PLOT_TOP)) + xmlAttribute("x2", coordinateText(x)) +
             xmlAttribute("y2", coordinateText(bottom)) + "/>");
  }
  for (const double feet : chart::tickValues(frame.clearanceFeet)) {
    const double y = frame.yOfFeet(feet);
    svg.line("<line" + xmlAttribute("x1", coordinateText(PLOT_LEFT)) +
             xmlAttribute("y1", coordinateText(y)) +
             xmlAttribute("x2", coordinateText(PLOT_LEFT + PLOT_WIDTH)) +
             xmlAttribute("y2", coordinateText(y)) + "/>");
  }
  svg.line("</g>");
}

void writeAxes(MarkupText& svg, const StripFrame& frame) {
  const double bottom = PLOT_TOP + PLOT_HEIGHT;
  svg.line("<rect" + xmlAttribute("x", coordinateText(PLOT_LEFT)) +
           xmlAttribute("y", coordinateText(PLOT_TOP)) + xmlAttribute("width", coordinateText(PLOT_WIDTH)) +
           xmlAttribute("height", coordinateText(PLOT_HEIGHT)) +
           R"( fill="none" stroke="#000000" stroke-width="1"/>)");
  svg.line(R"(<g id="strip-x-axis" stroke="#000000" stroke-width="1">)");
  const int xDecimals = chart::tickDecimals(frame.distanceNm.tickStep);
  for (const double nm : chart::tickValues(frame.distanceNm)) {
    const double x = frame.xOfNm(nm);
    svg.line("<line class=\"strip-x-tick\"" + xmlAttribute("x1", coordinateText(x)) +
             xmlAttribute("y1", coordinateText(bottom)) + xmlAttribute("x2", coordinateText(x)) +
             xmlAttribute("y2", coordinateText(bottom + 6.0)) + "/>");
    svg.line(R"(<text class="strip-x-tick-label" stroke="none" fill="#000000" text-anchor="middle")" +
             xmlAttribute("x", coordinateText(x)) + xmlAttribute("y", coordinateText(bottom + 20.0)) +
             ">" + decimalText(nm, xDecimals) + "</text>");
  }
  svg.line("</g>");
  svg.line(R"(<g id="strip-y-axis" stroke="#000000" stroke-width="1">)");
  const int yDecimals = chart::tickDecimals(frame.clearanceFeet.tickStep);
  for (const double feet : chart::tickValues(frame.clearanceFeet)) {
    const double y = frame.yOfFeet(feet);
    svg.line("<line" + xmlAttribute("x1", coordinateText(PLOT_LEFT - 6.0)) +
             xmlAttribute("y1", coordinateText(y)) + xmlAttribute("x2", coordinateText(PLOT_LEFT)) +
             xmlAttribute("y2", coordinateText(y)) + "/>");
    svg.line(R"(<text stroke="none" fill="#000000" text-anchor="end")" +
             xmlAttribute("x", coordinateText(PLOT_LEFT - 9.0)) +
             xmlAttribute("y", coordinateText(y + 4.0)) + ">" + decimalText(feet, yDecimals) +
             "</text>");
  }
  const std::string middleY = coordinateText(PLOT_TOP + PLOT_HEIGHT / 2.0);
  svg.line(R"(<text stroke="none" fill="#000000" text-anchor="middle" x="22.00")" +
           xmlAttribute("y", middleY) + xmlAttribute("transform", "rotate(-90 22.00 " + middleY + ")") +
           ">clearance (ft)</text>");
  svg.line("</g>");
}

void writeNoDataSteps(MarkupText& svg, const StripFrame& frame, const ReportTerrain& terrain) {
  svg.line(R"svg(<g id="strip-no-data" fill="url(#strip-no-data-hatch)">)svg");
  for (const ReportStep& step : terrain.steps) {
    if (step.verdict != ReportStepVerdict::NoData || !isDrawableStep(step)) continue;
    const double x1 = frame.xOfNm(std::min(step.fromNm, step.toNm));
    const double x2 = frame.xOfNm(std::max(step.fromNm, step.toNm));
    svg.line("<rect class=\"strip-no-data-step\"" + xmlAttribute("x", coordinateText(x1)) +
             xmlAttribute("y", coordinateText(PLOT_TOP)) + xmlAttribute("width", coordinateText(x2 - x1)) +
             xmlAttribute("height", coordinateText(PLOT_HEIGHT)) + "/>");
  }
  svg.line("</g>");
}

// Where a BELOW step falls short: from its least clearance up to what it
// requires.
void writeShortfalls(MarkupText& svg, const StripFrame& frame, const ReportTerrain& terrain) {
  svg.line("<g id=\"strip-shortfalls\" fill=\"" + std::string(BELOW_COLOUR) +
           "\" fill-opacity=\"0.25\">");
  for (const ReportStep& step : terrain.steps) {
    if (step.verdict != ReportStepVerdict::Below || !step.hasTerrain || !isDrawableStep(step)) {
      continue;
    }
    const double x1 = frame.xOfNm(std::min(step.fromNm, step.toNm));
    const double x2 = frame.xOfNm(std::max(step.fromNm, step.toNm));
    const double yRequired = frame.yOfFeet(step.requiredFeet);
    const double yLeast = frame.yOfFeet(step.leastClearanceFeet);
    svg.line("<rect" + xmlAttribute("x", coordinateText(x1)) + xmlAttribute("y", coordinateText(yRequired)) +
             xmlAttribute("width", coordinateText(x2 - x1)) +
             xmlAttribute("height", coordinateText(std::max(0.0, yLeast - yRequired))) + "/>");
  }
  svg.line("</g>");
}

// The clearance at each station of the terrain profile, broken where the
// profile has no data.
void writeStationClearance(MarkupText& svg, const StripFrame& frame, const ReportTerrain& terrain) {
  svg.line("<g id=\"strip-station-clearance\" fill=\"none\" stroke=\"" +
           std::string(STATION_COLOUR) + "\" stroke-width=\"1\" stroke-opacity=\"0.8\">");
  std::string points;
  auto flush = [&] {
    if (points.find(' ') != std::string::npos) svg.line("<polyline" + xmlAttribute("points", points) + "/>");
    points.clear();
  };
  for (const ReportProfileStation& station : terrain.profile) {
    if (!isDrawableStation(station)) {
      flush();
      continue;
    }
    if (!points.empty()) points += ' ';
    points += point(frame.xOfNm(station.distanceNm), frame.yOfFeet(stationClearance(station)));
  }
  flush();
  svg.line("</g>");
}

// The requirement of each step as a dashed step line.
void writeRequired(MarkupText& svg, const StripFrame& frame, const ReportTerrain& terrain) {
  svg.line("<g id=\"strip-required\" fill=\"none\" stroke=\"" + std::string(REQUIRED_COLOUR) +
           R"(" stroke-width="1.5" stroke-dasharray="7 4">)");
  std::string points;
  for (const ReportStep& step : terrain.steps) {
    if (!isDrawableStep(step) || !isShownValue(step.requiredFeet)) continue;
    const double y = frame.yOfFeet(step.requiredFeet);
    if (!points.empty()) points += ' ';
    points += point(frame.xOfNm(step.fromNm), y) + " " + point(frame.xOfNm(step.toNm), y);
  }
  if (!points.empty()) svg.line("<polyline" + xmlAttribute("points", points) + "/>");
  svg.line("</g>");
}

// The least clearance of each step that met terrain, across the step: red
// for a step below its requirement, green otherwise.
void writeLeastClearances(MarkupText& svg, const StripFrame& frame, const ReportTerrain& terrain) {
  svg.line(R"(<g id="strip-least-clearance" stroke-width="3" stroke-linecap="butt">)");
  for (const ReportStep& step : terrain.steps) {
    if (!step.hasTerrain || !isDrawableStep(step) || !isShownValue(step.leastClearanceFeet)) continue;
    const double y = frame.yOfFeet(step.leastClearanceFeet);
    const bool below = step.verdict == ReportStepVerdict::Below;
    svg.line("<line" + xmlAttribute("class", below ? "strip-step below" : "strip-step clear") +
             xmlAttribute("id", "strip-step-" + std::to_string(step.step)) +
             xmlAttribute("stroke", below ? BELOW_COLOUR : CLEAR_COLOUR) +
             xmlAttribute("x1", coordinateText(frame.xOfNm(step.fromNm))) +
             xmlAttribute("y1", coordinateText(y)) +
             xmlAttribute("x2", coordinateText(frame.xOfNm(step.toNm))) +
             xmlAttribute("y2", coordinateText(y)) + "/>");
  }
  svg.line("</g>");
}

void writeDecisiveMark(MarkupText& svg, const StripFrame& frame, const RouteVerdict& verdict) {
  if (!verdict.decisive || !isShownValue(verdict.decisive->leastNm)) return;
  const ReportStep& step = *verdict.decisive;
  const double x = frame.xOfNm(step.leastNm);
  const double y = frame.yOfFeet(step.leastClearanceFeet);
  const bool onTheRight = x < PLOT_LEFT + PLOT_WIDTH * 0.7;
  svg.line(R"(<g id="strip-least-margin">)");
  svg.line("<circle" + xmlAttribute("cx", coordinateText(x)) + xmlAttribute("cy", coordinateText(y)) +
           R"( r="5" fill="none" stroke="#000000" stroke-width="1.5"/>)");
  svg.line("<text" + xmlAttribute("x", coordinateText(x + (onTheRight ? 9.0 : -9.0))) +
           xmlAttribute("y", coordinateText(std::max(PLOT_TOP + 12.0, y - 8.0))) +
           xmlAttribute("text-anchor", onTheRight ? "start" : "end") +
           R"( stroke="#ffffff" stroke-width="3" stroke-linejoin="round" paint-order="stroke">)" +
           "least margin " + decimalTextRoundedDown(step.marginFeet, 1) + " ft</text>");
  svg.line("</g>");
}

void writeLegend(MarkupText& svg) {
  const double y = DRAWING_HEIGHT - 10.0;
  double x = PLOT_LEFT;
  svg.line(R"(<g id="strip-legend" font-size="11">)");
  auto entry = [&](const std::string& swatch, const std::string& label, double width) {
    svg.line(swatch);
    svg.line("<text" + xmlAttribute("x", coordinateText(x + 30.0)) + xmlAttribute("y", coordinateText(y)) +
             ">" + label + "</text>");
    x += width;
  };
  auto segment = [&](const std::string& style) {
    return "<line" + xmlAttribute("x1", coordinateText(x)) + xmlAttribute("y1", coordinateText(y - 4.0)) +
           xmlAttribute("x2", coordinateText(x + 24.0)) + xmlAttribute("y2", coordinateText(y - 4.0)) +
           style + "/>";
  };
  entry(segment(" stroke=\"" + std::string(CLEAR_COLOUR) + "\" stroke-width=\"3\""),
        "least clearance of a step", 190.0);
  entry(segment(" stroke=\"" + std::string(BELOW_COLOUR) + "\" stroke-width=\"3\""),
        "of a step below the clearance", 215.0);
  entry(segment(" stroke=\"" + std::string(REQUIRED_COLOUR) +
                R"(" stroke-width="1.5" stroke-dasharray="7 4")"),
        "required clearance", 155.0);
  entry(segment(" stroke=\"" + std::string(STATION_COLOUR) + "\" stroke-width=\"1\""),
        "clearance over the highest terrain across the corridor", 330.0);
  entry("<rect" + xmlAttribute("x", coordinateText(x)) + xmlAttribute("y", coordinateText(y - 10.0)) +
            R"svg( width="24" height="12" fill="url(#strip-no-data-hatch)"/>)svg",
        "no data", 80.0);
  svg.line("</g>");
}

}  // namespace

std::string clearanceStripSvg(const ReportPageInput& input) {
  if (!input.terrain) return {};
  const ReportTerrain& terrain = *input.terrain;
  const StripFrame frame{profileDistanceRange(input), clearanceRange(terrain)};
  MarkupText svg;
  writeHead(svg);
  writeGridAndAxes(svg, frame);
  svg.line(R"svg(<g id="strip-plot" clip-path="url(#strip-plot-clip)">)svg");
  writeNoDataSteps(svg, frame, terrain);
  writeShortfalls(svg, frame, terrain);
  writeStationClearance(svg, frame, terrain);
  writeRequired(svg, frame, terrain);
  writeLeastClearances(svg, frame, terrain);
  svg.line("</g>");
  writeDecisiveMark(svg, frame, routeVerdictOf(input.terrain));
  writeAxes(svg, frame);
  writeLegend(svg);
  svg.line("</svg>");
  return svg.text();
}

}  // namespace orvek
