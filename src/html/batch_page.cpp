#include "html/batch_page.h"

#include <algorithm>
#include <filesystem>

#include "html/markup.h"
#include "html/page_style.h"
#include "text/number_text.h"
#include "text/text_files.h"
#include "text/xml_text.h"

namespace orvek {

namespace {

using namespace html;

// 0 for the worst outcome.
int statusRank(int exitStatus) {
  switch (exitStatus) {
    case 2: return 0;
    case 64: return 1;
    case 1: return 2;
    case 3: return 3;
    case 4: return 4;
    case 0: return 5;
    default: return 0;
  }
}

struct Outcome {
  const char* word;
  const char* cssClass;
};

Outcome outcomeOf(const BatchRouteRow& route) {
  switch (route.exitStatus) {
    case 0:
      return route.clearSteps + route.belowSteps + route.noDataSteps > 0 || route.leastMarginFeet
                 ? Outcome{"CLEAR", "clear"}
                 : Outcome{"no terrain check", "not-checked"};
    case 1: return {"STOPPED", "failed"};
    case 2: return {"FILE ERROR", "failed"};
    case 3:
      return route.belowSteps == 0 && route.oxygen == "ABOVE" ? Outcome{"ABOVE (oxygen)", "below"}
                                                                : Outcome{"BELOW", "below"};
    case 4: return {"NOT FULLY CHECKED", "not-fully-checked"};
    default: return {"FAILED", "failed"};
  }
}

std::string optionalFeet(const std::optional<double>& feet, bool roundedDown) {
  if (!feet) return {};
  return roundedDown ? decimalTextRoundedDown(*feet, 1) : decimalText(*feet, 1);
}

std::string countsSummary(const std::vector<BatchRouteRow>& routes) {
  static constexpr const char* WORDS[] = {"FILE ERROR", "STOPPED", "BELOW", "ABOVE (oxygen)",
                                          "NOT FULLY CHECKED", "CLEAR", "no terrain check",
                                          "FAILED"};
  std::string text = std::to_string(routes.size()) + (routes.size() == 1 ? " route" : " routes");
  bool first = true;
  for (const char* word : WORDS) {
    const auto count = std::count_if(routes.begin(), routes.end(), [word](const BatchRouteRow& r) {
      return std::string_view(outcomeOf(r).word) == word;
    });
    if (count == 0) continue;
    text += first ? ": " : ", ";
    text += std::to_string(count) + " " + word;
    first = false;
  }
  return text + ".";
}

}  // namespace

std::vector<BatchRouteRow> worstRoutesFirst(std::vector<BatchRouteRow> routes) {
  std::stable_sort(routes.begin(), routes.end(), [](const BatchRouteRow& a, const BatchRouteRow& b) {
    const int rankA = statusRank(a.exitStatus);
    const int rankB = statusRank(b.exitStatus);
    if (rankA != rankB) return rankA < rankB;
    if (a.leastMarginFeet.has_value() != b.leastMarginFeet.has_value()) {
      return a.leastMarginFeet.has_value();
    }
    if (a.leastMarginFeet && *a.leastMarginFeet != *b.leastMarginFeet) {
      return *a.leastMarginFeet < *b.leastMarginFeet;
    }
    return a.routeName < b.routeName;
  });
  return routes;
}

std::string batchPageText(const BatchPageInput& input) {
  const std::vector<BatchRouteRow> routes = worstRoutesFirst(input.routes);
  // The oxygen columns, when some route was checked against a profile.
  const bool withOxygen = std::any_of(routes.begin(), routes.end(),
                                      [](const BatchRouteRow& r) { return !r.oxygen.empty(); });
  MarkupText page;
  page.line("<!DOCTYPE html>");
  page.line(R"(<html lang="en">)");
  page.line("<head>");
  page.line(R"(<meta charset="utf-8">)");
  page.line(R"(<meta name="viewport" content="width=device-width, initial-scale=1">)");
  page.line("<meta name=\"generator\"" + textAttribute("content", "ORVEK " + input.programVersion) +
            ">");
  page.line("<title>ORVEK batch of " + xmlText(input.utcDateTime) + "</title>");
  page.line("<style>");
  page.lines(batchPageStyle());
  page.line("</style>");
  page.line("</head>");
  page.line("<body>");
  page.line("<header>");
  page.line("<h1>ORVEK batch</h1>");
  page.line("<p id=\"batch-summary\">" + countsSummary(routes) + " Worst routes first.</p>");
  page.line("<p class=\"note\">Started " + xmlText(input.utcDateTime) + " &#183; ORVEK " +
            xmlText(input.programVersion) + "</p>");
  page.line("</header>");
  page.line(R"(<table class="batch">)");
  page.line("<thead><tr><th>Route</th><th>Outcome</th><th class=\"number\">Exit status</th>"
            "<th class=\"number\">CLEAR</th><th class=\"number\">BELOW</th>"
            "<th class=\"number\">NO DATA</th><th class=\"number\">Least margin (ft)</th>"
            "<th class=\"number\">Least clearance (ft)</th><th class=\"number\">Required (ft)</th>"
            "<th>Message</th>" +
            std::string(withOxygen ? "<th>Oxygen</th><th class=\"number\">Oxygen least margin "
                                     "(ft)</th>"
                                   : "") +
            "</tr></thead>");
  page.line("<tbody>");
  for (const BatchRouteRow& route : routes) {
    const Outcome outcome = outcomeOf(route);
    const std::string name = xmlText(route.routeName);
    const std::string nameCell =
        route.reportLink.empty()
            ? name
            : "<a" + xmlAttribute("href", relativeHref(route.reportLink)) + ">" + name + "</a>";
    page.line("<tr" + xmlAttribute("class", outcome.cssClass) + "><td>" + nameCell + "</td>" +
              "<td" + xmlAttribute("class", std::string("verdict-word ") + outcome.cssClass) + ">" +
              outcome.word + "</td><td class=\"number\">" + std::to_string(route.exitStatus) +
              "</td><td class=\"number\">" + std::to_string(route.clearSteps) +
              "</td><td class=\"number\">" + std::to_string(route.belowSteps) +
              "</td><td class=\"number\">" + std::to_string(route.noDataSteps) +
              "</td><td class=\"number\">" + optionalFeet(route.leastMarginFeet, true) +
              "</td><td class=\"number\">" + optionalFeet(route.leastClearanceFeet, true) +
              "</td><td class=\"number\">" + optionalFeet(route.requiredFeet, false) +
              "</td><td class=\"message\">" + xmlText(route.message) + "</td>" +
              (withOxygen ? "<td>" + xmlText(route.oxygen) + "</td><td class=\"number\">" +
                                optionalFeet(route.oxygenLeastMarginFeet, true) + "</td>"
                          : std::string()) +
              "</tr>");
  }
  page.line("</tbody>");
  page.line("</table>");
  page.line("<footer>Least clearances and margins are rounded down.</footer>");
  page.line("</body>");
  page.line("</html>");
  return page.text();
}

void writeBatchPage(const std::string& folder, const BatchPageInput& input) {
  const std::string text = batchPageText(input);
  OutputTextFile file((std::filesystem::path(folder) / BATCH_PAGE_FILE).string());
  file.write(text);
  file.close();
}

}  // namespace orvek
