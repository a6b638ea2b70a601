// The plan view's obstacles: a small triangle on each obstacle marked,
// red when it is below its required clearance, named in its title.
#include <cmath>
#include <string>

#include "html/plan_parts.h"

namespace orvek::html {

namespace {

// The triangle's half width and its height above and below its place.
constexpr double MARK_HALF_WIDTH = 4.5;
constexpr double MARK_ABOVE = 6.0;
constexpr double MARK_BELOW = 3.0;

}  // namespace

std::string obstacleMarkPath(const SvgPoint& at) {
  // Appended piece by piece: "M" + text trips GCC 12's -Wrestrict.
  std::string path = "M";
  path.append(chart::pointText({at.x, at.y - MARK_ABOVE})).append(" L");
  path.append(chart::pointText({at.x + MARK_HALF_WIDTH, at.y + MARK_BELOW})).append(" L");
  path.append(chart::pointText({at.x - MARK_HALF_WIDTH, at.y + MARK_BELOW})).append(" Z");
  return path;
}

void writeObstacleMarks(MarkupDocument& svg, const PlanFrame& frame, const ReportTerrain& terrain) {
  svg.line(R"(<g id="plan-obstacles" stroke="#ffffff" stroke-width="0.8">)");
  int number = 0;
  for (const ReportObstacle& obstacle : terrain.obstacles) {
    ++number;
    const SvgPoint at = drawingPoint(frame, obstacle.place);
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;
    const Markup look = obstacle.below ? " class=\"plan-obstacle below\"" +
                                             xmlAttribute("fill", chart::colour::BELOW)
                                       : " class=\"plan-obstacle\"" +
                                             xmlAttribute("fill", chart::colour::OBSTACLE);
    svg.line("<path" + look + xmlAttribute("id", "plan-obstacle-" + std::to_string(number)) +
             xmlAttribute("d", obstacleMarkPath(at)) + ">" +
             xmlElement("title", {},
                        chart::obstacleMarkTitle(obstacle.name, obstacle.topFeet,
                                                 obstacle.marginFeet, obstacle.step,
                                                 obstacle.below)) +
             "</path>");
  }
  svg.line("</g>");
}

}  // namespace orvek::html
