// Many routes in one run: --batch DIR runs every route folder in DIR on
// worker threads of one process, each route as a single run would run it in
// its folder, and sums up the answers in DIR/OrvekBATCH.csv.
#pragma once

#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/route_run.h"
#include "text/console.h"

namespace orvek {

inline constexpr const char* BATCH_SUMMARY_FILE = "OrvekBATCH.csv";
inline constexpr const char* ROUTE_CONSOLE_FILE = "OrvekCONSOLE.txt";

// One route of a batch as it ended.
struct BatchRoute {
  std::string name;  // the route's folder, and its run name
  RouteOutcome outcome;
};

// The summary: a header line and one row per route, in the order given,
// every line ending in CR LF.
std::string batchSummaryCsv(const std::vector<BatchRoute>& routes);

// The exit status of the batch from its routes': the first of 2, 64, 1, 3,
// 4 and 0 that any route ended with (0 for none).
int batchExitStatus(const std::vector<BatchRoute>& routes);

// What standard output shows at the end: the routes per exit status and the
// five routes of least margin.
std::string batchTableText(const std::vector<BatchRoute>& routes, const std::string& folder);

// Runs the batch of options.batchFolder; returns the batch's exit status.
// Its own lines (skipped folders, progress on a terminal, the end table) go
// to `console`.
int runBatch(const ProgramOptions& options, Console& console);

}  // namespace orvek
