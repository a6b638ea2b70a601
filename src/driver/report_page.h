// The report page of --report, as both builds of the program write it: the
// page's input filled from the run, the page written, its name on the
// console.
#pragma once

#include <optional>

#include "chart/profile_chart.h"
#include "driver/options.h"
#include "driver/run.h"
#include "html/report_input.h"
#include "text/console.h"

namespace orvek {

// What the page shows of the run: its identity, the table and its inputs,
// the profile picture (with the terrain figures when there are), the
// warnings and the files the run wrote besides the page.
ReportPageInput reportPageInput(const ProgramOptions& options, const RunData& run,
                                const std::optional<ChartTerrain>& chartTerrain);

// Writes OrvekREPORT_<run name>.html in the run's folder when --report asks
// for it; a route
// whose map lies beyond the earth's range gets a plan view without
// graticule and relief, and a warning on the console and the page.  Throws
// FileError.
void writeRunReportPage(const ProgramOptions& options, const RunData& run, ReportPageInput& page,
                        Console& console);

// The console line that names the page, when --report asks for it.
void writeReportPageName(const ProgramOptions& options, Console& console, const RunData& run);

}  // namespace orvek
