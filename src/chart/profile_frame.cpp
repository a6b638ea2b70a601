// The profile picture's frame: its definitions, background, grid and axes.
#include "chart/profile_content.h"

namespace orvek::chart {

namespace {

const HatchLook NO_DATA_HATCH{};

}  // namespace

void writeDefinitions(MarkupDocument& svg, const PlotFrame& frame) {
  svg.line("<defs>");
  svg.line(R"(<clipPath id="plot-clip">)");
  svg.line(rectElement("", frame.left, frame.top, frame.width, frame.height));
  svg.line("</clipPath>");
  writeHatchPattern(svg, "no-data-hatch", NO_DATA_HATCH);
  svg.line("</defs>");
}

void writeBackground(MarkupDocument& svg, const PlotFrame& frame) {
  svg.line(rectElement(R"( id="background" fill="#ffffff")", 0.0, 0.0, DRAWING_WIDTH,
                       DRAWING_HEIGHT));
  svg.line(rectElement(R"( id="plot-area" fill="#fcfcfc")", frame.left, frame.top, frame.width,
                       frame.height));
}

void writeGrid(MarkupDocument& svg, const PlotFrame& frame, const AxisTicks& xTicks,
               const AxisTicks& yTicks) {
  svg.line(R"(<g id="grid")" + xmlAttribute("stroke", colour::GRID) + R"( stroke-width="1">)");
  std::vector<double> xs;
  for (const double nm : xTicks.values) xs.push_back(frame.xOfNm(nm));
  std::vector<double> ys;
  for (const double feet : yTicks.values) ys.push_back(frame.yOfFeet(feet));
  writeGridLines(svg, R"( class="grid")", frame, xs, ys);
  svg.line("</g>");
}

void writeAxes(MarkupDocument& svg, const PlotFrame& frame, const AxisTicks& xTicks,
               const AxisTicks& yTicks) {
  svg.line(rectElement(R"( id="plot-frame" fill="none" stroke="#000000" stroke-width="1")",
                       frame.left, frame.top, frame.width, frame.height));
  svg.line(R"(<g id="x-axis" stroke="#000000" stroke-width="1">)");
  writeXAxisMarks(svg, frame, {R"( class="x-tick")", R"( class="x-tick-label")"},
                  axisMarks(xTicks.values, xTicks.decimals, [&](double nm) { return frame.xOfNm(nm); }));
  svg.line(xmlElement("text",
                      R"( id="x-axis-title" stroke="none" fill="#000000" text-anchor="middle")" +
                          xmlAttribute("x", coordinateText(frame.left + frame.width / 2.0)) +
                          xmlAttribute("y", coordinateText(frame.bottom() + 40.0)),
                      "track distance (nm)"));
  svg.line("</g>");
  svg.line(R"(<g id="y-axis" stroke="#000000" stroke-width="1">)");
  writeYAxisMarks(svg, frame, {R"( class="y-tick")", R"( class="y-tick-label")"},
                  axisMarks(yTicks.values, yTicks.decimals, [&](double feet) { return frame.yOfFeet(feet); }));
  writeYAxisTitle(svg, R"( id="y-axis-title")", frame, "altitude (ft)");
  svg.line("</g>");
}

}  // namespace orvek::chart
