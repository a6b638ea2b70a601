#include "html/route_verdict.h"

namespace orvek::html {

RouteVerdict routeVerdictOf(const std::optional<ReportTerrain>& terrain) {
  RouteVerdict verdict;
  if (!terrain) return verdict;
  for (const ReportStep& step : terrain->steps) {
    switch (step.verdict) {
      case ReportStepVerdict::Clear: ++verdict.clearSteps; break;
      case ReportStepVerdict::Below: verdict.belowSteps.push_back(step.step); break;
      case ReportStepVerdict::NoData: verdict.noDataSteps.push_back(step.step); break;
    }
    if (step.verdict == ReportStepVerdict::NoData || step.noDataCells > 0) {
      verdict.stepsWithoutData.push_back(step.step);
    }
    if (hasLeastClearance(step) &&
        (!verdict.decisive || step.marginFeet < verdict.decisive->marginFeet)) {
      verdict.decisive = step;
    }
  }
  if (!verdict.belowSteps.empty()) {
    verdict.outcome = ClearanceOutcome::Below;
  } else if (!verdict.stepsWithoutData.empty() || terrain->steps.empty() ||
             !terrain->terrainChecked) {
    verdict.outcome = ClearanceOutcome::NotFullyChecked;
  } else {
    verdict.outcome = ClearanceOutcome::Clear;
  }
  return verdict;
}

const char* outcomeText(ClearanceOutcome outcome) {
  switch (outcome) {
    case ClearanceOutcome::Clear: return "CLEAR";
    case ClearanceOutcome::Below: return "BELOW";
    case ClearanceOutcome::NotFullyChecked: return "NOT FULLY CHECKED";
    case ClearanceOutcome::NotChecked: return "no terrain check";
  }
  return "no terrain check";
}

const char* outcomeClass(ClearanceOutcome outcome) {
  switch (outcome) {
    case ClearanceOutcome::Clear: return "clear";
    case ClearanceOutcome::Below: return "below";
    case ClearanceOutcome::NotFullyChecked: return "not-fully-checked";
    case ClearanceOutcome::NotChecked: return "not-checked";
  }
  return "not-checked";
}

const char* stepVerdictText(ReportStepVerdict verdict) {
  switch (verdict) {
    case ReportStepVerdict::Clear: return "CLEAR";
    case ReportStepVerdict::Below: return "BELOW";
    case ReportStepVerdict::NoData: return "NO DATA";
  }
  return "NO DATA";
}

}  // namespace orvek::html
