// The report page of a run: one self-contained HTML5 file that says at a
// glance whether the route keeps its clearance, with the plan view, the
// profile, the route in figures, the terrain check step by step and the
// files of the run.  It needs no script and fetches nothing: the style is
// inside it, the pictures are inline SVG or data: URIs.
#pragma once

#include <string>

#include "html/report_input.h"
#include "text/file_path.h"

namespace orvek {

// "OrvekREPORT_" + the run name without trailing blanks + ".html".
std::string reportPageFileName(const std::string& runName);

// The whole page, UTF-8, every line ending in CR LF.  Every text from a
// file, a name or a path is escaped.
std::string reportPageText(const ReportPageInput& input);

// Writes (creates or replaces) the page in `folder`; a file that cannot be
// written throws FileError.
void writeReportPage(const RunFolder& folder, const std::string& fileName,
                     const ReportPageInput& input);

}  // namespace orvek
