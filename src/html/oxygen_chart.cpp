#include "html/oxygen_chart.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "chart/chart_axes.h"
#include "html/markup.h"
#include "model/track_table.h"
#include "text/number_text.h"

namespace orvek {

namespace {

using namespace html;

constexpr double DRAWING_WIDTH = 1200.0;
constexpr double DRAWING_HEIGHT = 380.0;
constexpr double PLOT_LEFT = 90.0;
constexpr double PLOT_TOP = 16.0;
constexpr double PLOT_WIDTH = 1080.0;
constexpr double PLOT_HEIGHT = 290.0;

constexpr std::string_view PATH_COLOUR = "#1c5fb8";
constexpr std::string_view LIMIT_COLOUR = "#404040";
constexpr std::string_view ABOVE_COLOUR = "#d62828";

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
  if (!line.empty() && line.back().minutes < endMinutes) line.push_back({endMinutes, line.back().feet});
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

chart::PlotFrame frameOf(const std::vector<TimeAltitude>& path, const ReportOxygen& oxygen) {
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
  chart::PlotFrame frame;
  frame.left = PLOT_LEFT;
  frame.top = PLOT_TOP;
  frame.width = PLOT_WIDTH;
  frame.height = PLOT_HEIGHT;
  frame.distanceNm = chart::distanceRangeNm(any, 0.0, lastMinutes);
  frame.altitudeFeet = chart::altitudeRangeFeet(any, low, high);
  return frame;
}

std::string pointText(const chart::PlotFrame& frame, const TimeAltitude& at) {
  return coordinateText(frame.xOfNm(at.minutes)) + "," + coordinateText(frame.yOfFeet(at.feet));
}

std::string polyline(const chart::PlotFrame& frame, const std::vector<TimeAltitude>& line,
                     const std::string& attributes) {
  std::string points;
  for (const TimeAltitude& at : line) {
    if (!points.empty()) points += ' ';
    points += pointText(frame, at);
  }
  return "<polyline" + xmlAttribute("points", points) + attributes + "/>";
}

std::string lineElement(double x1, double y1, double x2, double y2, const std::string& attributes) {
  return "<line" + xmlAttribute("x1", coordinateText(x1)) + xmlAttribute("y1", coordinateText(y1)) +
         xmlAttribute("x2", coordinateText(x2)) + xmlAttribute("y2", coordinateText(y2)) +
         attributes + "/>";
}

std::string textElement(double x, double y, const std::string& anchor, const std::string& text) {
  return "<text" + xmlAttribute("x", coordinateText(x)) + xmlAttribute("y", coordinateText(y)) +
         xmlAttribute("text-anchor", anchor) + ">" + text + "</text>";
}

void writeAxes(MarkupText& svg, const chart::PlotFrame& frame) {
  svg.line(R"(<g id="oxygen-grid" stroke="#e4e4e4" stroke-width="1">)");
  for (const double minutes : chart::tickValues(frame.distanceNm)) {
    const double x = frame.xOfNm(minutes);
    svg.line(lineElement(x, frame.top, x, frame.bottom(), ""));
  }
  for (const double feet : chart::tickValues(frame.altitudeFeet)) {
    const double y = frame.yOfFeet(feet);
    svg.line(lineElement(frame.left, y, frame.right(), y, ""));
  }
  svg.line("</g>");
  svg.line(R"(<g id="oxygen-axes" fill="#000000">)");
  svg.line("<rect" + xmlAttribute("x", coordinateText(frame.left)) +
           xmlAttribute("y", coordinateText(frame.top)) + xmlAttribute("width", coordinateText(frame.width)) +
           xmlAttribute("height", coordinateText(frame.height)) +
           R"( fill="none" stroke="#000000" stroke-width="1"/>)");
  const int minuteDecimals = chart::tickDecimals(frame.distanceNm.tickStep);
  for (const double minutes : chart::tickValues(frame.distanceNm)) {
    svg.line(textElement(frame.xOfNm(minutes), frame.bottom() + 18.0, "middle",
                         decimalText(minutes, minuteDecimals)));
  }
  const int feetDecimals = chart::tickDecimals(frame.altitudeFeet.tickStep);
  for (const double feet : chart::tickValues(frame.altitudeFeet)) {
    svg.line(textElement(frame.left - 8.0, frame.yOfFeet(feet) + 4.0, "end",
                         decimalText(feet, feetDecimals)));
  }
  svg.line(textElement(frame.left + frame.width / 2.0, frame.bottom() + 38.0, "middle",
                       "minutes since point 1"));
  const std::string middleY = coordinateText(frame.top + frame.height / 2.0);
  svg.line(R"(<text text-anchor="middle" x="22.00")" + xmlAttribute("y", middleY) +
           xmlAttribute("transform", "rotate(-90 22.00 " + middleY + ")") +
           ">pressure altitude (ft)</text>");
  svg.line("</g>");
}

// The stretches above the limit: red bands across the plot, and the path
// red within them.
void writeAboveStretches(MarkupText& svg, const chart::PlotFrame& frame,
                         const ReportOxygen& oxygen, const std::vector<TimeAltitude>& path) {
  svg.line("<g id=\"oxygen-above\" fill=\"" + std::string(ABOVE_COLOUR) +
           "\" fill-opacity=\"0.15\" stroke=\"" + std::string(ABOVE_COLOUR) + "\">");
  for (const auto& [from, to] : oxygen.aboveStretches) {
    if (!isShownValue(from) || !isShownValue(to)) continue;
    const double x1 = frame.xOfNm(from);
    const double x2 = frame.xOfNm(to);
    svg.line("<rect class=\"oxygen-above-stretch\"" + xmlAttribute("x", coordinateText(x1)) +
             xmlAttribute("y", coordinateText(frame.top)) +
             xmlAttribute("width", coordinateText(std::max(x2 - x1, 1.0))) +
             xmlAttribute("height", coordinateText(frame.height)) + R"( stroke="none"/>)");
    std::vector<TimeAltitude> part = {{from, pathFeetAt(path, from)}};
    for (const TimeAltitude& at : path) {
      if (at.minutes > from && at.minutes < to) part.push_back(at);
    }
    part.push_back({to, pathFeetAt(path, to)});
    svg.line(polyline(frame, part, R"( fill="none" stroke-width="4" stroke-linejoin="round")"));
  }
  svg.line("</g>");
}

void writeLeastMargin(MarkupText& svg, const chart::PlotFrame& frame, const ReportOxygen& oxygen) {
  if (!oxygen.least || *oxygen.least >= oxygen.evaluations.size()) return;
  const ReportOxygenEvaluation& least = oxygen.evaluations[*oxygen.least];
  if (!isShownValue(least.limitFeet) || !isShownValue(least.paltFeet)) return;
  const double x = frame.xOfNm(least.minutes);
  const double yPath = frame.yOfFeet(least.paltFeet);
  const double yLimit = frame.yOfFeet(least.limitFeet);
  const bool onTheRight = x < frame.left + frame.width * 0.7;
  const std::string label =
      (least.above ? "most above: " + decimalTextRoundedUp(-least.marginFeet, 1)
                   : "least margin " + decimalTextRoundedDown(least.marginFeet, 1)) +
      " ft at " + decimalText(least.minutes, 3) + " min";
  svg.line(R"(<g id="oxygen-least-margin" stroke="#000000" fill="none">)");
  svg.line(lineElement(x, yPath, x, yLimit, R"( stroke-width="1.5" stroke-dasharray="3 3")"));
  svg.line("<circle" + xmlAttribute("cx", coordinateText(x)) + xmlAttribute("cy", coordinateText(yPath)) +
           R"( r="6" stroke-width="1.5"/>)");
  svg.line("<text" + xmlAttribute("x", coordinateText(x + (onTheRight ? 10.0 : -10.0))) +
           xmlAttribute("y", coordinateText(std::max(frame.top + 14.0, std::min(yPath, yLimit) - 8.0))) +
           xmlAttribute("text-anchor", onTheRight ? "start" : "end") +
           R"( fill="#000000" stroke="#ffffff" stroke-width="3" stroke-linejoin="round")"
           R"( paint-order="stroke">)" + label + "</text>");
  svg.line("</g>");
}

void writeLegend(MarkupText& svg) {
  const double y = DRAWING_HEIGHT - 10.0;
  double x = PLOT_LEFT;
  svg.line(R"(<g id="oxygen-legend" font-size="11">)");
  const auto entry = [&](const std::string& style, const std::string& label, double width) {
    svg.line(lineElement(x, y - 4.0, x + 24.0, y - 4.0, style));
    svg.line("<text" + xmlAttribute("x", coordinateText(x + 30.0)) +
             xmlAttribute("y", coordinateText(y)) + ">" + label + "</text>");
    x += width;
  };
  entry(" stroke=\"" + std::string(PATH_COLOUR) + "\" stroke-width=\"2.5\"",
        "pressure altitude of the path with the turning decrement", 350.0);
  entry(" stroke=\"" + std::string(LIMIT_COLOUR) + "\" stroke-width=\"1.5\" stroke-dasharray=\"7 4\"",
        "limit of the oxygen profile", 200.0);
  entry(" stroke=\"" + std::string(ABOVE_COLOUR) + "\" stroke-width=\"4\"",
        "above the limit", 140.0);
  svg.line("</g>");
}

}  // namespace

std::string oxygenVerdictParagraph(const ReportOxygen& oxygen) {
  // The verdict's first word ("within", "ABOVE") stands out in capitals.
  const std::string& text = oxygen.verdictText;
  const std::size_t space = text.find(' ');
  const bool worded = space != std::string::npos && oxygen.least.has_value();
  const std::string word = oxygen.above ? "<strong style=\"color:#c1121f\">ABOVE</strong>"
                                        : "<strong style=\"color:#1b7f3b\">WITHIN</strong>";
  return "<p class=\"verdict-detail\" id=\"oxygen-verdict\">Oxygen: " +
         (worded ? word + xmlText(text.substr(space)) : xmlText(text)) + ".</p>";
}

std::string oxygenChartSvg(const ReportOxygen& oxygen) {
  const std::vector<TimeAltitude> path = pathLine(oxygen);
  const chart::PlotFrame frame = frameOf(path, oxygen);
  const std::string width = decimalText(DRAWING_WIDTH, 0);
  const std::string height = decimalText(DRAWING_HEIGHT, 0);
  MarkupText svg;
  svg.line(R"(<svg xmlns="http://www.w3.org/2000/svg" id="oxygen-drawing" class="oxygen")" +
           xmlAttribute("width", width) + xmlAttribute("height", height) +
           xmlAttribute("viewBox", "0 0 " + width + " " + height) +
           R"( font-family="sans-serif" font-size="12" role="img">)");
  svg.line("<title>Pressure altitude against the oxygen profile</title>");
  svg.line(R"(<defs><clipPath id="oxygen-plot-clip"><rect)" + xmlAttribute("x", coordinateText(frame.left)) +
           xmlAttribute("y", coordinateText(frame.top)) + xmlAttribute("width", coordinateText(frame.width)) +
           xmlAttribute("height", coordinateText(frame.height)) + "/></clipPath></defs>");
  svg.line(R"(<rect x="0" y="0")" + xmlAttribute("width", width) + xmlAttribute("height", height) +
           R"( fill="#ffffff"/>)");
  writeAxes(svg, frame);
  svg.line(R"svg(<g id="oxygen-plot" clip-path="url(#oxygen-plot-clip)">)svg");
  svg.line("<g id=\"oxygen-limit\">" +
           polyline(frame, limitLine(oxygen, frame.distanceNm.high),
                    " fill=\"none\" stroke=\"" + std::string(LIMIT_COLOUR) +
                        "\" stroke-width=\"1.5\" stroke-dasharray=\"7 4\"") +
           "</g>");
  svg.line("<g id=\"oxygen-path\">" +
           polyline(frame, path, " fill=\"none\" stroke=\"" + std::string(PATH_COLOUR) +
                                     "\" stroke-width=\"2.5\" stroke-linejoin=\"round\"") +
           "</g>");
  writeAboveStretches(svg, frame, oxygen, path);
  svg.line("</g>");
  writeLeastMargin(svg, frame, oxygen);
  writeLegend(svg);
  svg.line("</svg>");
  return svg.text();
}

std::string oxygenSectionHtml(const ReportOxygen& oxygen) {
  MarkupText page;
  page.line(R"(<section id="oxygen-view">)");
  page.line("<h2>Oxygen profile</h2>");
  page.line("<p>" + xmlText("The pressure altitude of the path with the turning decrement against "
                            "the limit of the oxygen profile " + oxygen.profileFile +
                            ", at every point and at every row of the profile between two points. "
                            "Pressure altitudes are rounded up, limits and margins down.") +
            "</p>");
  page.line(R"(<div class="drawing">)");
  page.lines(oxygenChartSvg(oxygen));
  page.line("</div>");
  page.line(R"(<div class="table-frame">)");
  page.line(R"(<table class="oxygen" id="oxygen-table">)");
  page.line("<thead><tr><th class=\"number\">Time (min)</th><th class=\"number\">Point</th>"
            "<th class=\"number\">Pressure altitude (ft)</th><th class=\"number\">Limit (ft)</th>"
            "<th class=\"number\">Margin (ft)</th><th>Verdict</th></tr></thead>");
  page.line("<tbody>");
  for (const ReportOxygenEvaluation& e : oxygen.evaluations) {
    page.line(std::string(e.above ? R"(<tr class="above" style="background:#fbd3d3">)" : "<tr>") +
              "<td class=\"number\">" + decimalText(e.minutes, 3) + "</td><td class=\"number\">" +
              (e.point > 0 ? std::to_string(e.point) : std::string("&#8212;")) +
              "</td><td class=\"number\">" + decimalTextRoundedUp(e.paltFeet, 1) +
              "</td><td class=\"number\">" + decimalTextRoundedDown(e.limitFeet, 1) +
              "</td><td class=\"number\">" + decimalTextRoundedDown(e.marginFeet, 1) + "</td><td>" +
              (e.above ? "ABOVE" : "WITHIN") + "</td></tr>");
  }
  page.line("</tbody>");
  page.line("</table>");
  page.line("</div>");
  page.line("</section>");
  return page.text();
}

}  // namespace orvek
