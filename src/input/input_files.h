// The readers of PATH_INPUT.txt and TURN_INPUT.txt.
#pragma once

#include "model/track_table.h"

namespace orvek {

inline constexpr const char* PATH_INPUT_FILE = "PATH_INPUT.txt";
inline constexpr const char* TURN_INPUT_FILE = "TURN_INPUT.txt";

// Opens both input files (a missing one is created empty), then reads the
// path input header, its track points into TRK, Palt and Time of the main
// path, and the turn input.  Throws FileError for a short or unreadable file
// and RunStop for more than MAX_POINTS track points.
void readInputFiles(TrackTable& table, PathInput& path, TurnInput& turns, int& pointCount);

}  // namespace orvek
