#include "html/oxygen_chart.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_axes.h"
#include "chart/svg_kit.h"
#include "model/track_table.h"
#include "text/number_text.h"

namespace orvek {

namespace {

using chart::AxisMark;
using chart::coordinateText;
using chart::SvgPoint;
namespace colour = chart::colour;

constexpr double OXYGEN_DRAWING_WIDTH = 1200.0;
constexpr double OXYGEN_DRAWING_HEIGHT = 380.0;
constexpr double OXYGEN_PLOT_LEFT = 90.0;
constexpr double OXYGEN_PLOT_TOP = 16.0;
constexpr double OXYGEN_PLOT_WIDTH = 1080.0;
constexpr double OXYGEN_PLOT_HEIGHT = 290.0;

// The oxygen chart's plot area and the ranges it shows: minutes since
// point 1 across, pressure altitude up.
struct OxygenFrame : chart::PlotBox {
  chart::AxisRange minutes;
  chart::AxisRange altitudeFeet;

  double xOfMinutes(double at) const { return xOnRange(minutes, at); }
  double yOfFeet(double feet) const { return yOnRange(altitudeFeet, feet); }
};

struct TimeAltitude {
  double minutes;
  double feet;
};

// The limit as drawn: the profile's rows, the last altitude held to the
// end of the time axis.
std::vector<TimeAltitude> limitLine(const ReportOxygen& oxygen, double endMinutes) {
  std::vector<TimeAltitude> line;
  for (const auto& [minutes, feet] : oxygen.profileRows) {
    if (isShownValue(minutes) && isShownValue(feet)) line.push_back({minutes, feet});
  }
  if (!line.empty() && line.back().minutes < endMinutes) {
    line.push_back({endMinutes, line.back().feet});
  }
  return line;
}

std::vector<TimeAltitude> pathLine(const ReportOxygen& oxygen) {
  std::vector<TimeAltitude> line;
  for (const ReportOxygenEvaluation& evaluation : oxygen.evaluations) {
    if (isShownValue(evaluation.minutes) && isShownValue(evaluation.paltFeet)) {
      line.push_back({evaluation.minutes, evaluation.paltFeet});
    }
  }
  return line;
}

// The path's altitude at a time within its span, linear between the
// evaluations next in time.
double pathFeetAt(const std::vector<TimeAltitude>& path, double minutes) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (minutes > path[i].minutes) continue;
    const TimeAltitude& a = path[i - 1];
    const TimeAltitude& b = path[i];
    if (b.minutes == a.minutes) return b.feet;
    return a.feet + (b.feet - a.feet) * (minutes - a.minutes) / (b.minutes - a.minutes);
  }
  return path.empty() ? 0.0 : path.back().feet;
}

OxygenFrame frameOf(const std::vector<TimeAltitude>& path, const ReportOxygen& oxygen) {
  double lastMinutes = 0.0;
  double low = 0.0;
  double high = 0.0;
  bool any = false;
  const auto take = [&](const TimeAltitude& at) {
    lastMinutes = std::max(lastMinutes, at.minutes);
    low = any ? std::min(low, at.feet) : at.feet;
    high = any ? std::max(high, at.feet) : at.feet;
    any = true;
  };
  for (const TimeAltitude& at : path) take(at);
  for (const TimeAltitude& at : limitLine(oxygen, 0.0)) take(at);
  OxygenFrame frame;
  frame.left = OXYGEN_PLOT_LEFT;
  frame.top = OXYGEN_PLOT_TOP;
  frame.width = OXYGEN_PLOT_WIDTH;
  frame.height = OXYGEN_PLOT_HEIGHT;
  // The time axis is laid out as the profile's distance axis is, its least
  // spans and tick steps read in minutes instead of nautical miles.
  frame.minutes = chart::distanceRangeNm(any, 0.0, lastMinutes);
  frame.altitudeFeet = chart::altitudeRangeFeet(any, low, high);
  return frame;
}

Markup polyline(const OxygenFrame& frame, const std::vector<TimeAltitude>& line,
                const Markup& attributes) {
  std::vector<SvgPoint> points;
  for (const TimeAltitude& at : line) {
    points.push_back({frame.xOfMinutes(at.minutes), frame.yOfFeet(at.feet)});
  }
  return "<polyline" + xmlAttribute("points", chart::pointsText(points)) + attributes + "/>";
}

std::vector<AxisMark> axisMarksOf(const chart::AxisRange& range, auto&& positionOf) {
  return chart::axisMarks(chart::tickValues(range), chart::tickDecimals(range.tickStep),
                          positionOf);
}

void writeAxes(MarkupDocument& svg, const OxygenFrame& frame) {
  const auto xOf = [&](double minutes) { return frame.xOfMinutes(minutes); };
  const auto yOf = [&](double feet) { return frame.yOfFeet(feet); };
  const std::vector<AxisMark> xMarks = axisMarksOf(frame.minutes, xOf);
  const std::vector<AxisMark> yMarks = axisMarksOf(frame.altitudeFeet, yOf);
  std::vector<double> xs;
  for (const AxisMark& mark : xMarks) xs.push_back(mark.at);
  std::vector<double> ys;
  for (const AxisMark& mark : yMarks) ys.push_back(mark.at);
  svg.line(R"(<g id="oxygen-grid")" + xmlAttribute("stroke", colour::GRID) +
           R"( stroke-width="1">)");
  writeGridLines(svg, {}, frame, xs, ys);
  svg.line("</g>");
  svg.line(R"(<g id="oxygen-axes" stroke="#000000" stroke-width="1">)");
  svg.line(chart::rectElement(R"( fill="none")", frame.left, frame.top, frame.width, frame.height));
  writeXAxisMarks(svg, frame, {}, xMarks);
  writeYAxisMarks(svg, frame, {}, yMarks);
  svg.line(xmlElement("text",
                      R"( stroke="none" fill="#000000" text-anchor="middle")" +
                          xmlAttribute("x", coordinateText(frame.left + frame.width / 2.0)) +
                          xmlAttribute("y", coordinateText(frame.bottom() + 40.0)),
                      "minutes since point 1"));
  writeYAxisTitle(svg, {}, frame, "pressure altitude (ft)");
  svg.line("</g>");
}

// The stretches above the limit: red bands across the plot, and the path
// red within them.
void writeAboveStretches(MarkupDocument& svg, const OxygenFrame& frame,
                         const ReportOxygen& oxygen, const std::vector<TimeAltitude>& path) {
  svg.line(R"(<g id="oxygen-above")" + xmlAttribute("fill", colour::BELOW) +
           R"( fill-opacity="0.15")" + xmlAttribute("stroke", colour::BELOW) + ">");
  for (const auto& [from, to] : oxygen.aboveStretches) {
    if (!isShownValue(from) || !isShownValue(to)) continue;
    const double x1 = frame.xOfMinutes(from);
    const double x2 = frame.xOfMinutes(to);
    svg.line(chart::rectElement(R"( class="oxygen-above-stretch")", x1, frame.top,
                                std::max(x2 - x1, 1.0), frame.height, R"( stroke="none")"));
    std::vector<TimeAltitude> part = {{from, pathFeetAt(path, from)}};
    for (const TimeAltitude& at : path) {
      if (at.minutes > from && at.minutes < to) part.push_back(at);
    }
    part.push_back({to, pathFeetAt(path, to)});
    svg.line(polyline(frame, part, R"( fill="none" stroke-width="4" stroke-linejoin="round")"));
  }
  svg.line("</g>");
}

std::string leastMarginLabel(const ReportOxygenEvaluation& least) {
  return (least.above ? "most above: " + decimalTextRoundedUp(-least.marginFeet, 1)
                      : "least margin " + decimalTextRoundedDown(least.marginFeet, 1)) +
         " ft at " + decimalText(least.minutes, 3) + " min";
}

void writeLeastMargin(MarkupDocument& svg, const OxygenFrame& frame,
                      const ReportOxygen& oxygen) {
  if (!oxygen.least || *oxygen.least >= oxygen.evaluations.size()) return;
  const ReportOxygenEvaluation& least = oxygen.evaluations[*oxygen.least];
  if (!isShownValue(least.limitFeet) || !isShownValue(least.paltFeet)) return;
  const double x = frame.xOfMinutes(least.minutes);
  const double yPath = frame.yOfFeet(least.paltFeet);
  const double yLimit = frame.yOfFeet(least.limitFeet);
  const bool onTheRight = x < frame.left + frame.width * 0.7;
  const double labelY = std::max(frame.top + 14.0, std::min(yPath, yLimit) - 8.0);
  svg.line(R"(<g id="oxygen-least-margin")" + xmlAttribute("stroke", colour::LEAST_CLEARANCE) +
           R"( fill="none">)");
  svg.line(chart::lineElement({}, x, yPath, x, yLimit,
                              R"( stroke-width="1.5" stroke-dasharray="3 3")"));
  svg.line(chart::circleElement({}, x, yPath, R"( r="6" stroke-width="1.5")"));
  svg.line(xmlElement("text",
                      xmlAttribute("x", coordinateText(x + (onTheRight ? 10.0 : -10.0))) +
                          xmlAttribute("y", coordinateText(labelY)) +
                          xmlAttribute("text-anchor", onTheRight ? "start" : "end") +
                          xmlAttribute("fill", colour::LEAST_CLEARANCE) +
                          R"( stroke="#ffffff" stroke-width="3" stroke-linejoin="round")"
                          R"( paint-order="stroke")",
                      leastMarginLabel(least)));
  svg.line("</g>");
}

void writeOxygenLegend(MarkupDocument& svg) {
  const double y = OXYGEN_DRAWING_HEIGHT - 10.0;
  double x = OXYGEN_PLOT_LEFT;
  svg.line(R"(<g id="oxygen-legend" font-size="11">)");
  const auto entry = [&](const Markup& style, std::string_view label, double width) {
    svg.line(chart::legendLine(x, y, style));
    svg.line(chart::legendLabel({}, x + 30.0, y, label));
    x += width;
  };
  entry(xmlAttribute("stroke", colour::MAIN_PATH) + R"( stroke-width="2.5")",
        "pressure altitude of the path with the turning decrement", 350.0);
  entry(xmlAttribute("stroke", colour::CLEARANCE_PLANE) +
            R"( stroke-width="1.5" stroke-dasharray="7 4")",
        "limit of the oxygen profile", 200.0);
  entry(xmlAttribute("stroke", colour::BELOW) + R"( stroke-width="4")", "above the limit", 140.0);
  svg.line("</g>");
}

void writeEvaluationRow(MarkupDocument& page, const ReportOxygenEvaluation& e) {
  const Markup number = R"( class="number")";
  const Markup row = e.above ? Markup(R"(<tr class="above" style="background:#fbd3d3">)")
                             : Markup("<tr>");
  page.line(row +
            xmlElement("td", number, decimalText(e.minutes, 3)) +
            (e.point > 0 ? xmlElement("td", number, std::to_string(e.point))
                         : Markup(R"(<td class="number">&#8212;</td>)")) +
            xmlElement("td", number, decimalTextRoundedUp(e.paltFeet, 1)) +
            xmlElement("td", number, decimalTextRoundedDown(e.limitFeet, 1)) +
            xmlElement("td", number, decimalTextRoundedDown(e.marginFeet, 1)) +
            (e.above ? Markup("<td>ABOVE</td>") : Markup("<td>WITHIN</td>")) + "</tr>");
}

}  // namespace

Markup oxygenVerdictParagraph(const ReportOxygen& oxygen) {
  // The verdict's first word ("within", "ABOVE") stands out in capitals.
  const std::string& text = oxygen.verdictText;
  const std::size_t space = text.find(' ');
  const bool worded = space != std::string::npos && oxygen.least.has_value();
  const Markup word = oxygen.above ? Markup(R"(<strong style="color:#c1121f">ABOVE</strong>)")
                                   : Markup(R"(<strong style="color:#1b7f3b">WITHIN</strong>)");
  return R"(<p class="verdict-detail" id="oxygen-verdict">Oxygen: )" +
         (worded ? word + markupText(std::string_view(text).substr(space)) : markupText(text)) +
         ".</p>";
}

Markup oxygenChartSvg(const ReportOxygen& oxygen) {
  const std::vector<TimeAltitude> path = pathLine(oxygen);
  const OxygenFrame frame = frameOf(path, oxygen);
  MarkupDocument svg;
  svg.line(chart::svgStartTag(R"( id="oxygen-drawing" class="oxygen")", OXYGEN_DRAWING_WIDTH,
                              OXYGEN_DRAWING_HEIGHT, R"( role="img")"));
  svg.line("<title>Pressure altitude against the oxygen profile</title>");
  svg.line(R"(<defs><clipPath id="oxygen-plot-clip">)" +
           chart::rectElement({}, frame.left, frame.top, frame.width, frame.height) +
           "</clipPath></defs>");
  svg.line(chart::rectElement({}, 0.0, 0.0, OXYGEN_DRAWING_WIDTH, OXYGEN_DRAWING_HEIGHT,
                              R"( fill="#ffffff")"));
  writeAxes(svg, frame);
  svg.line(R"svg(<g id="oxygen-plot" clip-path="url(#oxygen-plot-clip)">)svg");
  svg.line(R"(<g id="oxygen-limit">)" +
           polyline(frame, limitLine(oxygen, frame.minutes.high),
                    R"( fill="none")" + xmlAttribute("stroke", colour::CLEARANCE_PLANE) +
                        R"( stroke-width="1.5" stroke-dasharray="7 4")") +
           "</g>");
  svg.line(R"(<g id="oxygen-path">)" +
           polyline(frame, path,
                    R"( fill="none")" + xmlAttribute("stroke", colour::MAIN_PATH) +
                        R"( stroke-width="2.5" stroke-linejoin="round")") +
           "</g>");
  writeAboveStretches(svg, frame, oxygen, path);
  svg.line("</g>");
  writeLeastMargin(svg, frame, oxygen);
  writeOxygenLegend(svg);
  svg.line("</svg>");
  return svg.markup();
}

void writeOxygenSection(MarkupDocument& page, const ReportOxygen& oxygen) {
  page.line(R"(<section id="oxygen-view">)");
  page.line("<h2>Oxygen profile</h2>");
  page.line(xmlElement("p", {},
                       "The pressure altitude of the path with the turning decrement against "
                       "the limit of the oxygen profile " + oxygen.profileFile +
                           ", at every point and at every row of the profile between two points. "
                           "Its rows are read in " + oxygen.profileUnits + ". "
                           "Pressure altitudes are rounded up, limits and margins down."));
  page.line(R"(<div class="drawing">)");
  page.lines(oxygenChartSvg(oxygen));
  page.line("</div>");
  page.line(R"(<div class="table-frame">)");
  page.line(R"(<table class="oxygen" id="oxygen-table">)");
  page.line("<thead><tr><th class=\"number\">Time (min)</th><th class=\"number\">Point</th>"
            "<th class=\"number\">Pressure altitude (ft)</th><th class=\"number\">Limit (ft)</th>"
            "<th class=\"number\">Margin (ft)</th><th>Verdict</th></tr></thead>");
  page.line("<tbody>");
  for (const ReportOxygenEvaluation& e : oxygen.evaluations) writeEvaluationRow(page, e);
  page.line("</tbody>");
  page.line("</table>");
  page.line("</div>");
  page.line("</section>");
}

}  // namespace orvek
