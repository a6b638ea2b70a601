// The oxygen check of --oxygen, as both builds of the program run it: the
// profile read once before any file is written, the check on the finished
// table, its two files, its console summary, its exit status and what the
// report page and the batch summary show of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/route_checks.h"
#include "driver/run.h"
#include "html/report_input.h"
#include "oxygen/oxygen_check.h"
#include "text/console.h"
#include "text/file_path.h"

namespace orvek {

// Reads the profile named by --oxygen into options.oxygenProfile, the name
// taken in `folder`.  Throws FileError.
void readOxygenProfileIfAsked(const RunFolder& folder, ProgramOptions& options);

// With --oxygen, right after the projection: a warning for every step of
// the path with the decrement whose time goes backwards (before --strict
// judges the warnings).
void warnOxygenTimeReversals(const ProgramOptions& options, const RunData& run,
                             Console& console);

// With --oxygen: the check of the run's path, its two files written in the
// run's folder.
// Throws FileError.
std::optional<OxygenCheckResult> writeOxygenIfAsked(const ProgramOptions& options,
                                                    const RunData& run);

// The verdict and the two file names after the closing text.
void writeOxygenSummary(Console& console, const std::optional<OxygenCheckResult>& result,
                        const RunData& run);

// EXIT_ROUTE_FAILS when the path is above the profile anywhere (it ranks
// before EXIT_ROUTE_NOT_FULLY_CHECKED), else the status of the other
// checks.
int withOxygenExitStatus(int otherStatus, const std::optional<OxygenCheckResult>& result);

// The verdict and the least margin for the batch's summary.
void addOxygenFigures(RouteFigures& figures, const std::optional<OxygenCheckResult>& result);

// The check as the report page shows it.
ReportOxygen reportOxygenOf(const OxygenCheckResult& result, const OxygenProfile& profile);

}  // namespace orvek
