// allTracks.txt: the full text record of a run.
#pragma once

#include <string>

#include "model/track_table.h"
#include "text/text_files.h"

namespace orvek {

inline constexpr const char* ALL_TRACKS_FILE = "allTracks.txt";

// Writes allTracks.txt (created or replaced) and closes it.
void writeAllTracksReport(const TrackTable& table, int pointCount,
                          const std::string& programVersion, const std::string& runName,
                          const PathInput& path, const TurnInput& turns);

// The lines of the report written to any destination: the version, the
// disclaimer, the echo of both input files, the name of the KML file, and
// the four path tables (variants 4, 2, 1, 3).
void writeAllTracksReportTo(LineSink& out, const TrackTable& table, int pointCount,
                            const std::string& programVersion, const std::string& runName,
                            const PathInput& path, const TurnInput& turns);

}  // namespace orvek
