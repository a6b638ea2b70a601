// The track listing written while the turns are built: each header and each
// point line goes first to the console, then identical to Tracks.txt.
#pragma once

#include <string>

#include "model/track_table.h"
#include "text/line_sink.h"

namespace orvek {

inline constexpr const char* TRACKS_FILE = "Tracks.txt";

struct ListingOutput {
  LineSink& console;
  LineSink& tracksFile;
};

// The three header lines with the current point count.
std::string listingHeaderText(int pointCount);
// The point line of point p of the main path.
std::string listingLineText(const TrackTable& table, int point);

void writeListingHeader(ListingOutput& out, int pointCount);
void writeListingLine(ListingOutput& out, const TrackTable& table, int point);

}  // namespace orvek
