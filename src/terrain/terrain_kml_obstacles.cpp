#include "terrain/terrain_kml_obstacles.h"

#include <string>

#include "kml/kml_styles.h"
#include "model/constants.h"
#include "terrain/marked_obstacles.h"
#include "text/number_text.h"
#include "text/xml_text.h"

namespace orvek {

namespace {

// "MAST 7: top 10500.0 ft, path 12000.0 ft, clearance 1500.0 ft, required
// 2000.0 ft, margin -500.0 ft, BELOW; step 3, 1.250 nm along the track;
// latitude ..., longitude ...", rounded as the obstacle CSV rounds.
std::string obstacleDescription(const MarkedObstacle& mark, const TerrainCheckResult& result) {
  const StepObstacle& found = *mark.found;
  const TerrainStepResult& step = result.steps[mark.stepIndex];
  const double allowanceFeet = result.obstacles.allowanceFeet;
  return mark.obstacle->name + ": top " + decimalTextRoundedUp(mark.obstacle->topFeet, 1) +
         " ft, path " + decimalText(found.pathFeet, 1) + " ft, clearance " +
         decimalTextRoundedDown(found.clearanceFeet, 1) + " ft" +
         (allowanceFeet > 0.0 ? " (obstacle error " + decimalTextRoundedUp(allowanceFeet, 1) +
                                    " ft added to the top)"
                              : std::string()) +
         ", required " + decimalTextRoundedUp(step.requiredFeet, 1) + " ft, margin " +
         decimalTextRoundedDown(found.marginFeet, 1) + " ft, " + (found.below ? "BELOW" : "CLEAR") +
         "; step " + std::to_string(step.step) + (mark.decisive ? " (its least clearance)" : "") +
         ", " + decimalText(mark.alongNm, 3) + " nm along the track; latitude " +
         decimalText(mark.obstacle->latDeg, 6) + ", longitude " +
         decimalText(mark.obstacle->lonDeg, 6);
}

// "lon,lat,altitude in metres" of an obstacle's top as the file gives it.
Markup obstacleTopCoordinate(const Obstacle& obstacle) {
  return numberMarkup(decimalText(obstacle.lonDeg, 6) + "," + decimalText(obstacle.latDeg, 6) +
                      "," + decimalText(obstacle.topFeet * METRES_PER_FOOT, 1));
}

// A pin standing from the ground up to the obstacle's top as the file
// gives it.
void writeObstaclePin(MarkupDocument& kml, const MarkedObstacle& mark,
                      const TerrainCheckResult& result) {
  kml.line("    <Placemark>");
  kml.line("      " + xmlElement("name", {}, mark.obstacle->name));
  kml.line("      " + xmlElement("description", {}, obstacleDescription(mark, result)));
  kml.line(mark.found->below ? Markup("      <styleUrl>#obstacle_below</styleUrl>")
                             : Markup("      <styleUrl>#obstacle</styleUrl>"));
  kml.line("      <Point>");
  kml.line("        <extrude>1</extrude>");
  kml.line("        <altitudeMode>absolute</altitudeMode>");
  kml.line("        " + markupElement("coordinates", {}, obstacleTopCoordinate(*mark.obstacle)));
  kml.line("      </Point>");
  kml.line("    </Placemark>");
}

}  // namespace

void writeObstacleKml(MarkupDocument& kml, const TerrainCheckResult& result) {
  if (result.obstacles.index == nullptr) return;
  writeIconStyle(kml, "obstacle_below", "ff0000ff");
  writeIconStyle(kml, "obstacle", "ff0b86b8");
  kml.line("  <Folder>");
  kml.line("    <name>OBSTACLES</name>");
  for (const MarkedObstacle& mark : markedObstacles(result)) writeObstaclePin(kml, mark, result);
  kml.line("  </Folder>");
}

}  // namespace orvek
