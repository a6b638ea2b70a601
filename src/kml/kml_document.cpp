#include "kml/kml_document.h"

namespace orvek {

std::string kmlFileName(const std::string& runName) {
  return "OrvekOUT_" + trimmedRunName(runName) + ".kml";
}

void writeKmlDocument(const TrackTable&, int, float, const std::string&) {}

}  // namespace orvek
