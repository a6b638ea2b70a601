// The route on the WGS-84 ellipsoid of --wgs84, as both builds of the
// program write it: built from the record kept while the projection was
// computed, beside the finished table, which it never changes.
#pragma once

#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/run.h"
#include "geodesy/wgs84_route.h"
#include "text/text_files.h"

namespace orvek {

// The route of the run; one without points when no record was kept.
// Throws RunStop when the route cannot be laid on the ellipsoid.
Wgs84Route wgs84RouteOf(const RunData& run);

// When --wgs84 asks: writes OrvekWGS84_<run name>.csv and .kml and returns
// the lines of the console summary (the largest deviation and the two file
// names); otherwise writes nothing and returns none.  Throws FileError or
// RunStop.
std::vector<std::string> writeWgs84Outputs(const ProgramOptions& options, const RunData& run);

// The summary lines after the closing text, each one message line.
void writeWgs84Summary(Console& console, const std::vector<std::string>& summaryLines);

}  // namespace orvek
