// The KML document for Google Earth.
#pragma once

#include <string>

#include "kml/coordinate_text.h"
#include "model/track_table.h"
#include "text/file_path.h"
#include "text/line_sink.h"

namespace orvek {

// Width of the document name in the header.
inline constexpr std::size_t KML_NAME_WIDTH = 80;

// "OrvekOUT_" + the run name without trailing blanks + ".kml": the name of
// the file as typed, without padding.
std::string kmlFileName(const std::string& runName);

// The document name: kmlFileName padded with blanks to 80 characters, then
// & < > " ' written as XML entities so that the document stays well-formed.
std::string kmlDocumentName(const std::string& runName);

// Writes the whole KML document of the run into `kml`, the file named
// kmlFileName(runName), with its coordinates turned into text through a
// scratch file of its own in `folder` (the run's), which is removed at the
// end.  The caller closes the file: the run gives it its name together with
// allTracks.txt.
void writeKmlDocument(LineSink& kml, const RunFolder& folder, const TrackTable& table,
                      int pointCount, float splayFlag, const std::string& runName);

// The document written into an open destination, with an open scratch file.
void writeKmlContent(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                     int pointCount, float splayFlag, const std::string& runName);

}  // namespace orvek
