#include "html/step_table.h"

#include <string>
#include <vector>

#include "html/markup.h"
#include "text/number_text.h"

namespace orvek::html {

namespace {

const char* stepRowClass(ReportStepVerdict verdict) {
  switch (verdict) {
    case ReportStepVerdict::Clear: return "clear";
    case ReportStepVerdict::Below: return "below";
    case ReportStepVerdict::NoData: return "no-data";
  }
  return "no-data";
}

// The cells of one step in the order of the check's CSV columns: the
// highest terrain where a cell held a height, the least clearance and the
// margin where a cell or an obstacle gave one.
std::vector<std::string> stepCells(const ReportStep& step) {
  const bool terrain = step.hasTerrain;
  const bool least = hasLeastClearance(step);
  auto ifTerrain = [terrain](const std::string& text) { return terrain ? text : std::string(); };
  auto ifLeast = [least](const std::string& text) { return least ? text : std::string(); };
  return {std::to_string(step.fromPoint),
          std::to_string(step.toPoint),
          decimalText(step.fromNm, 3),
          decimalText(step.toNm, 3),
          decimalText(step.pathFeetFrom, 1),
          decimalText(step.pathFeetTo, 1),
          ifTerrain(decimalText(step.highestTerrainFeet, 1)),
          ifTerrain(decimalText(step.highestPlace.latitudeDeg, 6)),
          ifTerrain(decimalText(step.highestPlace.longitudeDeg, 6)),
          ifLeast(decimalTextRoundedDown(step.leastClearanceFeet, 1)),
          ifLeast(decimalText(step.leastPlace.latitudeDeg, 6)),
          ifLeast(decimalText(step.leastPlace.longitudeDeg, 6)),
          decimalText(step.requiredFeet, 1),
          ifLeast(decimalTextRoundedDown(step.marginFeet, 1)),
          std::to_string(step.cells),
          std::to_string(step.noDataCells)};
}

// The cells before the required clearance: up to the least clearance's
// longitude.
constexpr std::size_t CELLS_BEFORE_REQUIRED = 12;

void writeHeading(MarkupDocument& page, bool obstacles) {
  page.line("<thead>");
  page.line(Markup("<tr><th rowspan=\"2\">Step</th><th colspan=\"2\">Points</th>"
                   "<th colspan=\"2\" class=\"number\">Track (nm)</th>"
                   "<th colspan=\"2\" class=\"number\">Path (ft)</th>"
                   "<th colspan=\"3\">Highest terrain</th><th colspan=\"3\">Least clearance</th>") +
            (obstacles ? Markup("<th rowspan=\"2\">Decisive obstacle</th>") : Markup()) +
            "<th rowspan=\"2\" class=\"number\">Required (ft)</th>"
            "<th rowspan=\"2\" class=\"number\">Margin (ft)</th>"
            "<th rowspan=\"2\" class=\"number\">Cells</th>"
            "<th rowspan=\"2\" class=\"number\">No data cells</th><th rowspan=\"2\">Verdict</th></tr>");
  page.line("<tr><th class=\"number\">from</th><th class=\"number\">to</th>"
            "<th class=\"number\">from</th><th class=\"number\">to</th>"
            "<th class=\"number\">from</th><th class=\"number\">to</th>"
            "<th class=\"number\">ft</th><th class=\"number\">lat</th><th class=\"number\">lon</th>"
            "<th class=\"number\">ft</th><th class=\"number\">lat</th><th class=\"number\">lon</th></tr>");
  page.line("</thead>");
}

// A row, with the decisive obstacle's name after the least clearance when
// the check had obstacles.
Markup stepRow(const ReportStep& step, bool obstacles) {
  const std::string number = std::to_string(step.step);
  Markup row = "<tr" + xmlAttribute("id", "step-" + number) +
               xmlAttribute("class", stepRowClass(step.verdict)) + "><td class=\"number\">" +
               xmlElement("a", xmlAttribute("href", "#plan-step-" + number), number) + "</td>";
  const std::vector<std::string> cells = stepCells(step);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (obstacles && i == CELLS_BEFORE_REQUIRED) {
      row += xmlElement("td", R"( class="obstacle")", step.leastObstacle);
    }
    row += xmlElement("td", R"( class="number")", cells[i]);
  }
  return row + xmlElement("td", R"( class="verdict")", stepVerdictText(step.verdict)) + "</tr>";
}

}  // namespace

void writeStepTable(MarkupDocument& page, const ReportPageInput& input,
                    const RouteVerdict& verdict) {
  page.line(R"(<section id="step-table">)");
  page.line("<h2>Terrain check step by step</h2>");
  if (!input.terrain) {
    page.line("<p class=\"note\">No terrain check in this run: run with --terrain FILE to check "
              "every step against an elevation model.</p>");
    page.line("</section>");
    return;
  }
  const ReportTerrain& terrain = *input.terrain;
  const bool obstacles = terrain.obstaclesChecked;
  page.line(xmlElement("p", {},
                       countedText(terrain.steps.size(), "step", "steps") + ": " +
                           std::to_string(verdict.clearSteps) + " CLEAR, " +
                           std::to_string(verdict.belowSteps.size()) + " BELOW, " +
                           std::to_string(verdict.noDataSteps.size()) +
                           " NO DATA. Each step number leads to the step in the plan view. Least "
                           "clearance and margin are rounded down." +
                           (obstacles ? " The decisive obstacle is the one that gave the step its "
                                        "least clearance, where an obstacle gave it."
                                      : "")));
  page.line(R"(<div class="table-frame">)");
  page.line(R"(<table class="steps">)");
  writeHeading(page, obstacles);
  page.line("<tbody>");
  for (const ReportStep& step : terrain.steps) page.line(stepRow(step, obstacles));
  page.line("</tbody>");
  page.line("</table>");
  page.line("</div>");
  page.line("</section>");
}

}  // namespace orvek::html
