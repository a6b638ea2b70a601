// The profile picture's drawing over the plot: the stretches without data,
// the turns' bands, the terrain, the altitude lines and the clearance plane,
// the steps below it, the points and the level ends.
#include <algorithm>
#include <string>

#include "chart/profile_content.h"

namespace orvek::chart {

namespace {

constexpr double LEVEL_END_HALF_TICK = 9.0;

// A polygon over the full height of the plot from one distance to another.
std::string bandPoints(const PlotFrame& frame, double fromNm, double toNm) {
  const double x1 = frame.xOfNm(fromNm);
  const double x2 = frame.xOfNm(toNm);
  return pointsText({{x1, frame.top}, {x2, frame.top}, {x2, frame.bottom()}, {x1, frame.bottom()}});
}

std::string polylinePoints(const PlotFrame& frame, const std::vector<Vertex>& run) {
  std::vector<SvgPoint> points;
  for (const Vertex& vertex : run) points.push_back({frame.xOfNm(vertex.nm), frame.yOfFeet(vertex.feet)});
  return pointsText(points);
}

// The terrain of an unbroken run of stations with data, from the bottom of
// the plot up to the highest terrain and down again.
std::string terrainPoints(const PlotFrame& frame, const std::vector<ChartTerrainStation>& run) {
  std::vector<SvgPoint> points{{frame.xOfNm(run.front().distanceNm), frame.bottom()}};
  for (const ChartTerrainStation& station : run) {
    points.push_back({frame.xOfNm(station.distanceNm), frame.yOfFeet(station.highestTerrainFeet)});
  }
  points.push_back({frame.xOfNm(run.back().distanceNm), frame.bottom()});
  return pointsText(points);
}

}  // namespace

void writeNoDataStretches(MarkupDocument& svg, const PlotFrame& frame, const ChartContent& content,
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

void writeTurnSpans(MarkupDocument& svg, const PlotFrame& frame, const std::vector<ChartTurn>& turns) {
  svg.line(R"(<g id="turn-spans")" + xmlAttribute("fill", colour::TURN) +
           R"svg( fill-opacity="0.28" clip-path="url(#plot-clip)">)svg");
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

// The terrain from the bottom of the plot up to the highest terrain, one
// polygon for every unbroken run of stations with data.
void writeTerrainArea(MarkupDocument& svg, const PlotFrame& frame, const ChartTerrain& terrain) {
  svg.line(R"(<g id="terrain")" + xmlAttribute("fill", colour::TERRAIN) +
           xmlAttribute("stroke", colour::TERRAIN) +
           R"svg( stroke-width="1" fill-opacity="0.85" clip-path="url(#plot-clip)">)svg");
  std::vector<std::optional<ChartTerrainStation>> line;
  for (const ChartTerrainStation& station : drawnStations(terrain.profile)) {
    line.push_back(isDrawableStation(station) ? std::optional(station) : std::nullopt);
  }
  for (const std::vector<ChartTerrainStation>& run : unbrokenRuns(line)) {
    svg.line("<polygon class=\"terrain\"" + xmlAttribute("points", terrainPoints(frame, run)) + "/>");
  }
  svg.line("</g>");
}

void writePolylines(MarkupDocument& svg, const PlotFrame& frame,
                    const std::vector<std::vector<Vertex>>& runs, std::string_view name,
                    const Markup& style) {
  svg.line("<g" + xmlAttribute("id", name) + " fill=\"none\"" + style + ">");
  for (const std::vector<Vertex>& run : runs) {
    svg.line("<polyline" + xmlAttribute("class", name) +
             xmlAttribute("points", polylinePoints(frame, run)) + "/>");
  }
  svg.line("</g>");
}

void writeBelowSteps(MarkupDocument& svg, const PlotFrame& frame, const ChartContent& content,
                     const ChartTerrain& terrain) {
  svg.line(R"(<g id="below-steps" fill="none")" + xmlAttribute("stroke", colour::BELOW) +
           R"( stroke-width="4" stroke-linecap="round">)");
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

void writeMarkers(MarkupDocument& svg, const PlotFrame& frame, const AltitudeLine& mainPath) {
  svg.line("<g id=\"points\"" + xmlAttribute("fill", colour::MAIN_PATH) + ">");
  for (const std::optional<Vertex>& vertex : mainPath) {
    if (!vertex) continue;
    svg.line(circleElement(" class=\"point\"" +
                               xmlAttribute("id", "point-" + std::to_string(vertex->point)),
                           frame.xOfNm(vertex->nm), frame.yOfFeet(vertex->feet),
                           xmlAttribute("r", coordinateText(MARKER_RADIUS))));
  }
  svg.line("</g>");
}

void writeLevelEnds(MarkupDocument& svg, const PlotFrame& frame, const ChartContent& content) {
  svg.line("<g id=\"level-ends\"" + xmlAttribute("stroke", colour::LEVEL_END) +
           R"( stroke-width="2">)");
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

}  // namespace orvek::chart
