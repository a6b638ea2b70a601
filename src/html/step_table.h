// The report page's step table: one row per step of the terrain check with
// the figures of its row in the check's CSV file, and with --obstacles the
// obstacle that gave a step its least clearance.
#pragma once

#include "html/report_input.h"
#include "html/route_verdict.h"
#include "text/xml_text.h"

namespace orvek::html {

// The section "step-table": a note when the run had no terrain check.
void writeStepTable(MarkupDocument& page, const ReportPageInput& input,
                    const RouteVerdict& verdict);

}  // namespace orvek::html
