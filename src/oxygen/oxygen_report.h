// The outputs of the oxygen check, named after the run:
// OrvekOXYGEN_<run name>.csv and .txt, and the lines of the console
// summary.  Pressure altitudes are printed rounded up, limits and margins
// rounded down, so that an evaluation ABOVE never shows a pressure altitude
// at or under its limit.
#pragma once

#include <string>
#include <vector>

#include "model/run_identity.h"
#include "oxygen/oxygen_check.h"
#include "oxygen/oxygen_profile.h"
#include "text/file_path.h"
#include "text/line_sink.h"

namespace orvek {

// "OrvekOXYGEN_" + the run name without trailing blanks + ".csv", ".txt".
std::string oxygenCsvFileName(const std::string& runName);
std::string oxygenTableFileName(const std::string& runName);

// The figures of an evaluation as printed: pressure altitude rounded up,
// limit and margin rounded down, to one decimal.
std::string oxygenPaltText(double feet);
std::string oxygenLimitText(double feet);

// The header line and one row per evaluation, comma-separated:
// time_min,point,palt_ft,limit_ft,margin_ft,verdict.
void writeOxygenCsv(LineSink& out, const OxygenCheckResult& result);

// The run and the profile, the evaluations in fixed columns and the
// summary.
void writeOxygenTable(LineSink& out, const OxygenCheckResult& result,
                      const OxygenProfile& profile, const RunIdentity& identity);

// The two files of the run, written whole into `folder` (the run's) and
// named as one set.
void writeOxygenFiles(const RunFolder& folder, const OxygenCheckResult& result,
                      const OxygenProfile& profile, const RunIdentity& identity);

// The verdict in one line: "within the oxygen profile; least margin X ft at
// T min (point P)" or "ABOVE the oxygen profile from T1 to T2 min; most
// above: X ft at T min".
std::string oxygenVerdictText(const OxygenCheckResult& result);

// The warnings of a route whose time goes backwards, one per step.
std::vector<std::string> oxygenTimeWarnings(const OxygenCheckResult& result);

// The console summary after the closing text: the verdict and the two file
// names, each one message line.
std::vector<std::string> oxygenSummaryLines(const OxygenCheckResult& result,
                                            const std::string& runName);

}  // namespace orvek
