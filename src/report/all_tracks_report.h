// allTracks.txt: the full text record of a run.
#pragma once

#include <string>

#include "model/track_table.h"
#include "text/line_sink.h"

namespace orvek {

inline constexpr const char* ALL_TRACKS_FILE = "allTracks.txt";

// The lines of the report: the version, the disclaimer, the echo of both
// input files, the name of the KML file, and the four path tables (variants
// 4, 2, 1, 3).  The run writes them into allTracks.txt, which it opens
// before and closes once the KML document is complete.
void writeAllTracksReport(LineSink& out, const TrackTable& table, int pointCount,
                          const std::string& programVersion, const std::string& runName,
                          const PathInput& path, const TurnInput& turns);

}  // namespace orvek
