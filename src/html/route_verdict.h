// The answer the report page gives first: does the route keep its
// clearance over the terrain the check saw?
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "html/report_input.h"

namespace orvek::html {

enum class ClearanceOutcome {
  Clear,            // every step checked and clear
  Below,            // some step below its required clearance
  NotFullyChecked,  // none below, but a step with cells without data, no step at all, or
                    // obstacles only (the terrain not checked)
  NotChecked,       // the run had no terrain check
};

struct RouteVerdict {
  ClearanceOutcome outcome = ClearanceOutcome::NotChecked;
  std::vector<int> belowSteps;   // step numbers, in order
  std::vector<int> noDataSteps;  // step numbers, in order
  // The steps without terrain data: those with any cell without data (or
  // outside the model), the NO DATA steps and any BELOW or CLEAR step with
  // such cells among them, as the terrain check counts them.
  std::vector<int> stepsWithoutData;
  int clearSteps = 0;
  // The step of least margin among the steps that met terrain or an
  // obstacle (of equal margins the first); none when no step met either.
  std::optional<ReportStep> decisive;
};

RouteVerdict routeVerdictOf(const std::optional<ReportTerrain>& terrain);

// "CLEAR", "BELOW", "NOT FULLY CHECKED" or "no terrain check".
const char* outcomeText(ClearanceOutcome outcome);

// The page's class name of an outcome: "clear", "below", "not-fully-checked"
// or "not-checked".
const char* outcomeClass(ClearanceOutcome outcome);

// "CLEAR", "BELOW" or "NO DATA", as the check's CSV writes a verdict.
const char* stepVerdictText(ReportStepVerdict verdict);

}  // namespace orvek::html
