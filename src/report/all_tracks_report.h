// allTracks.txt: the full text record of a run.
#pragma once

#include <string>

#include "model/track_table.h"

namespace orvek {

inline constexpr const char* ALL_TRACKS_FILE = "allTracks.txt";

// Writes allTracks.txt (created or replaced) and closes it.
void writeAllTracksReport(const TrackTable& table, int pointCount,
                          const std::string& programVersion, const std::string& runName,
                          const PathInput& path, const TurnInput& turns);

}  // namespace orvek
