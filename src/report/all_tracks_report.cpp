#include "report/all_tracks_report.h"

namespace orvek {

void writeAllTracksReport(const TrackTable&, int, const std::string&, const std::string&,
                          const PathInput&, const TurnInput&) {}

}  // namespace orvek
