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
    if (step.hasTerrain && (!verdict.decisive || step.marginFeet < verdict.decisive->marginFeet)) {
      verdict.decisive = step;
    }
  }
  if (!verdict.belowSteps.empty()) {
    verdict.outcome = RouteOutcome::Below;
  } else if (!verdict.noDataSteps.empty() || terrain->steps.empty()) {
    verdict.outcome = RouteOutcome::NotFullyChecked;
  } else {
    verdict.outcome = RouteOutcome::Clear;
  }
  return verdict;
}

const char* outcomeText(RouteOutcome outcome) {
  switch (outcome) {
    case RouteOutcome::Clear: return "CLEAR";
    case RouteOutcome::Below: return "BELOW";
    case RouteOutcome::NotFullyChecked: return "NOT FULLY CHECKED";
    case RouteOutcome::NotChecked: return "no terrain check";
  }
  return "no terrain check";
}

const char* outcomeClass(RouteOutcome outcome) {
  switch (outcome) {
    case RouteOutcome::Clear: return "clear";
    case RouteOutcome::Below: return "below";
    case RouteOutcome::NotFullyChecked: return "not-fully-checked";
    case RouteOutcome::NotChecked: return "not-checked";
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
