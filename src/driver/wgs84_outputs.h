// The route on the WGS-84 ellipsoid of --wgs84, as both builds of the
// program write it: built from the record kept while the projection was
// computed, beside the finished table, which it never changes.
#pragma once

#include "driver/options.h"
#include "driver/run.h"
#include "geodesy/wgs84_route.h"
#include "text/text_files.h"

namespace orvek {

// The route of the run; one without points when no record was kept.
// Throws RunStop when the route cannot be laid on the ellipsoid.
Wgs84Route wgs84RouteOf(const RunData& run);

// Writes OrvekWGS84_<run name>.csv and .kml when --wgs84 asks for them.
// Throws FileError or RunStop.
void writeWgs84Outputs(const ProgramOptions& options, const RunData& run);

// After the closing text, when --wgs84 asks: the largest deviation and the
// two file names.
void writeWgs84Summary(const ProgramOptions& options, Console& console, const RunData& run);

}  // namespace orvek
