// The run driver: one run of the program from the sample files to the wait
// for Enter, in the working folder.
#pragma once

#include <istream>
#include <ostream>

#include "model/track_table.h"

namespace orvek {

// Runs the program with the given console; returns the exit status
// (0 normal end, 1 a stop the program tests itself, 2 a file error).
int runOrvek(std::istream& consoleIn, std::ostream& consoleOut);

// Headings of points 2 to pointCount of the main path: 0 becomes 360, then
// above 360 loses 360, then above 720 loses 720 more; negatives stay.
void normaliseHeadings(TrackTable& table, int pointCount);

}  // namespace orvek
