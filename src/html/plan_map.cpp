// The plan view's map: its head and frame, the shaded relief, the graticule
// with its labels, the north arrow, the scale bar and the caption.
#include <cmath>
#include <cstdio>

#include "html/markup.h"
#include "html/plan_parts.h"
#include "html/plan_view.h"
#include "model/longitude_wrap.h"
#include "model/one_two_five.h"
#include "text/number_text.h"

namespace orvek::html {

namespace {

using chart::coordinateText;
namespace colour = chart::colour;

constexpr double SCALE_BAR_MAX_WIDTH = 170.0;
constexpr int GRATICULE_MAX_LINES = 8;

Markup mapBoxAttributes() {
  return xmlAttribute("x", coordinateText(MAP_BOX.left)) +
         xmlAttribute("y", coordinateText(MAP_BOX.top)) +
         xmlAttribute("width", coordinateText(MAP_BOX.width)) +
         xmlAttribute("height", coordinateText(MAP_BOX.height));
}

GraticuleLines latitudeLines(const PlanFrame& frame) {
  GraticuleLines lines = graticuleLines(frame.southDeg(), frame.northDeg(), GRATICULE_MAX_LINES);
  std::erase_if(lines.valuesDeg, [](double latitude) { return std::fabs(latitude) > 90.0; });
  return lines;
}

GraticuleLines longitudeLines(const PlanFrame& frame) {
  return graticuleLines(frame.westDeg(), frame.eastDeg(), GRATICULE_MAX_LINES);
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

Markup scaleText(const Markup& before, double x, double y, std::string_view text) {
  return xmlElement("text",
                    before + xmlAttribute("x", coordinateText(x)) +
                        xmlAttribute("y", coordinateText(y)) + R"( text-anchor="middle")",
                    text);
}

}  // namespace

void writePlanHead(MarkupDocument& svg, const ReportPageInput& input) {
  svg.line(chart::svgStartTag(R"( id="plan-drawing" class="plan")", PLAN_DRAWING_WIDTH,
                              PLAN_DRAWING_HEIGHT, R"( role="img")"));
  svg.line(xmlElement("title", {}, "Plan view of " + input.identity.runName));
  svg.line("<defs>");
  svg.line(R"(<clipPath id="plan-map-clip">)");
  svg.line("<rect" + mapBoxAttributes() + "/>");
  svg.line("</clipPath>");
  chart::writeHatchPattern(svg, "plan-no-data-hatch",
                           {7, R"( fill="#e9e9e9" fill-opacity="0.85")", "#8a8a8a"});
  svg.line("</defs>");
  svg.line(R"(<rect id="plan-background" x="0" y="0")" +
           xmlAttribute("width", decimalText(PLAN_DRAWING_WIDTH, 0)) +
           xmlAttribute("height", decimalText(PLAN_DRAWING_HEIGHT, 0)) + R"( fill="#ffffff"/>)");
  svg.line("<rect id=\"plan-map-ground\"" + mapBoxAttributes() + R"( fill="#f7f9fb"/>)");
}

void writeRelief(MarkupDocument& svg, const PlanFrame& frame, const ReliefPicture& relief) {
  const double x1 = frame.xOfLongitude(relief.window.westDeg);
  const double x2 = frame.xOfLongitude(relief.window.eastDeg);
  const double y1 = frame.yOfLatitude(relief.window.northDeg);
  const double y2 = frame.yOfLatitude(relief.window.southDeg);
  svg.line("<image id=\"plan-relief\"" + xmlAttribute("x", coordinateText(x1)) +
           xmlAttribute("y", coordinateText(y1)) + xmlAttribute("width", coordinateText(x2 - x1)) +
           xmlAttribute("height", coordinateText(y2 - y1)) + R"( preserveAspectRatio="none")" +
           xmlAttribute("href", dataUri("image/png", relief.png)) + "/>");
}

void writeGraticule(MarkupDocument& svg, const PlanFrame& frame) {
  const DrawingBox& box = frame.box();
  svg.line("<g id=\"plan-graticule\"" + xmlAttribute("stroke", colour::GRATICULE) +
           R"( stroke-width="0.7" stroke-dasharray="3 3">)");
  for (const double latitude : latitudeLines(frame).valuesDeg) {
    const double y = frame.yOfLatitude(latitude);
    svg.line(chart::lineElement(" class=\"parallel\"", box.left, y, box.right(), y));
  }
  for (const double longitude : longitudeLines(frame).valuesDeg) {
    const double x = frame.xOfLongitude(longitude);
    svg.line(chart::lineElement(" class=\"meridian\"", x, box.top, x, box.bottom()));
  }
  svg.line("</g>");
}

void writeMapFrame(MarkupDocument& svg) {
  svg.line("<rect id=\"plan-map-frame\"" + mapBoxAttributes() +
           R"( fill="none" stroke="#000000" stroke-width="1"/>)");
}

void writeGraticuleLabels(MarkupDocument& svg, const PlanFrame& frame) {
  const DrawingBox& box = frame.box();
  svg.line(R"(<g id="plan-graticule-labels" fill="#333333" font-size="11">)");
  const GraticuleLines parallels = latitudeLines(frame);
  for (const double latitude : parallels.valuesDeg) {
    svg.line(xmlElement("text",
                        " class=\"latitude-label\"" + xmlAttribute("x", coordinateText(box.left - 4.0)) +
                            xmlAttribute("y", coordinateText(frame.yOfLatitude(latitude) + 4.0)) +
                            R"( text-anchor="end")",
                        latitudeLabel(latitude, parallels.stepMinutes)));
  }
  const GraticuleLines meridians = longitudeLines(frame);
  for (const double longitude : meridians.valuesDeg) {
    svg.line(xmlElement("text",
                        " class=\"longitude-label\"" +
                            xmlAttribute("x", coordinateText(frame.xOfLongitude(longitude))) +
                            xmlAttribute("y", coordinateText(box.bottom() + 16.0)) +
                            R"( text-anchor="middle")",
                        longitudeLabel(longitude, meridians.stepMinutes)));
  }
  svg.line("</g>");
}

void writeNorthArrow(MarkupDocument& svg) {
  const double x = PANEL_LEFT + 24.0;
  svg.line(R"(<g id="plan-north-arrow">)");
  svg.line("<path" +
           xmlAttribute("d", chart::closedPathText(
                                 {{x, 20.0}, {x + 10.0, 58.0}, {x, 50.0}, {x - 10.0, 58.0}})) +
           R"( fill="#222222"/>)");
  svg.line("<text" + xmlAttribute("x", coordinateText(x)) + R"( y="76" text-anchor="middle")"
           R"( font-size="14" font-weight="bold">N</text>)");
  svg.line("<text" + xmlAttribute("x", coordinateText(x + 24.0)) +
           R"( y="44" font-size="11" fill="#333333">north up</text>)");
  svg.line("</g>");
}

void writeScaleBar(MarkupDocument& svg, const PlanFrame& frame) {
  const double nm = scaleBarNm(SCALE_BAR_MAX_WIDTH / frame.unitsPerNm());
  const double length = nm * frame.unitsPerNm();
  const double x = PANEL_LEFT;
  const double y = 112.0;
  svg.line(R"(<g id="plan-scale-bar" font-size="11">)");
  svg.line("<rect" + xmlAttribute("x", coordinateText(x)) + xmlAttribute("y", coordinateText(y)) +
           xmlAttribute("width", coordinateText(length / 2.0)) +
           R"( height="6" fill="#222222" stroke="#222222" stroke-width="1"/>)");
  svg.line("<rect" + xmlAttribute("x", coordinateText(x + length / 2.0)) +
           xmlAttribute("y", coordinateText(y)) +
           xmlAttribute("width", coordinateText(length / 2.0)) +
           R"( height="6" fill="#ffffff" stroke="#222222" stroke-width="1"/>)");
  svg.line(scaleText("", x, y - 5.0, "0"));
  svg.line(scaleText("", x + length / 2.0, y - 5.0, shortDecimalText(nm / 2.0)));
  svg.line(scaleText(" id=\"plan-scale-length\"", x + length, y - 5.0,
                     shortDecimalText(nm) + " nm"));
  svg.line(xmlElement("text",
                      xmlAttribute("x", coordinateText(x)) +
                          xmlAttribute("y", coordinateText(y + 20.0)) + R"( fill="#555555")",
                      "along meridians and the mean latitude"));
  svg.line("</g>");
}

void writeCaption(MarkupDocument& svg, const PlanFrame& frame) {
  const double mean = frame.projection().meanLatitudeDeg();
  svg.line(xmlElement("text",
                      " id=\"plan-caption\"" + xmlAttribute("x", coordinateText(MAP_BOX.left)) +
                          R"( y="688" font-size="11" fill="#555555")",
                      "Equirectangular about the mean latitude of the route, " +
                          latitudeLabel(mean, 0.1) + "; north up."));
}

GraticuleLines graticuleLines(double lowDeg, double highDeg, int maxLines) {
  GraticuleLines lines;
  if (!std::isfinite(lowDeg) || !std::isfinite(highDeg) || !(highDeg >= lowDeg)) return lines;
  lines.stepMinutes = graticuleStepMinutes(highDeg - lowDeg, maxLines);
  const double first = std::ceil(lowDeg * 60.0 / lines.stepMinutes);
  const double last = std::floor(highDeg * 60.0 / lines.stepMinutes);
  // Beyond 2^52 steps from 0 the multiples of a step are no longer apart.
  constexpr double EXACT_LIMIT = 4503599627370496.0;
  if (!(std::fabs(first) < EXACT_LIMIT && std::fabs(last) < EXACT_LIMIT)) return lines;
  const double count = last - first + 1.0;
  if (!(count >= 1.0) || count > 2.0 * maxLines + 2.0) return lines;
  for (int i = 0; i < static_cast<int>(count); ++i) {
    lines.valuesDeg.push_back((first + i) * lines.stepMinutes / 60.0);
  }
  return lines;
}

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
  return oneTwoFiveAtMost(maxNm);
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
  return angleLabel(longitudeRemainderDeg(longitudeDeg), stepMinutes, "E", "W");
}

}  // namespace orvek::html
