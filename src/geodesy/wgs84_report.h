// The outputs of the route on the WGS-84 ellipsoid: the table of every
// point beside its image (CSV), the route for Google Earth (KML 2.2) and
// the texts that report the largest deviation.
#pragma once

#include <string>

#include "geodesy/wgs84_route.h"
#include "text/file_path.h"
#include "text/line_sink.h"
#include "text/output_file.h"

namespace orvek {

// "OrvekWGS84_" + the run name without trailing blanks + ".csv" / ".kml".
std::string wgs84CsvFileName(const std::string& runName);
std::string wgs84KmlFileName(const std::string& runName);

// "path,point,trk_ft,lat,lon,wgs84_lat,wgs84_lon,deviation_ft", then one row
// per point of each path: the specified position with 6 decimals, its image
// with 8, the deviation in feet with 1.
void writeWgs84Csv(LineSink& out, const Wgs84Route& route);

// The WGS-84 path and splay limits at their true altitudes, and a pin at the
// largest deviation.
void writeWgs84Kml(LineSink& out, const Wgs84Route& route, const std::string& runName);

// Both files, written whole into `folder` (the run's) and named as one set
// (nameAsOneSet): a stop leaves both earlier files or both new ones.
void writeWgs84Files(const RunFolder& folder, const Wgs84Route& route, const std::string& runName);

// "largest deviation 0.49 nm (2,980 ft) at point 6 of the main path", or
// "no points to compare" for a route without points.
std::string largestDeviationText(const Wgs84Route& route);

// The console summary after the closing text: the largest deviation and the
// two file names.  Each text is one message line.
std::vector<std::string> wgs84SummaryLines(const Wgs84Route& route, const std::string& runName);

// The corridor the terrain check ran on, for its table's header.
inline constexpr const char* WGS84_CORRIDOR_TEXT = "WGS-84 ellipsoid";
inline constexpr const char* SPHERICAL_CORRIDOR_TEXT = "the specified spherical path";

// The header line of the terrain table that reports the largest deviation:
// "WGS-84 deviation:" and, from column 22, largestDeviationText.
std::string wgs84DeviationHeaderLine(const Wgs84Route& route);

}  // namespace orvek
