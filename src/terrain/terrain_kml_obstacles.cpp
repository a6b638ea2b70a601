#include "terrain/terrain_kml_obstacles.h"

#include <string>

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

// A pin standing from the ground up to the obstacle's top as the file
// gives it.
void writeObstaclePin(LineSink& out, const MarkedObstacle& mark, const TerrainCheckResult& result) {
  out.writeLine("    <Placemark>");
  out.writeLine("      <name>" + xmlText(mark.obstacle->name) + "</name>");
  out.writeLine("      <description>" + xmlText(obstacleDescription(mark, result)) +
                "</description>");
  out.writeLine(mark.found->below ? "      <styleUrl>#obstacle_below</styleUrl>"
                                  : "      <styleUrl>#obstacle</styleUrl>");
  out.writeLine("      <Point>");
  out.writeLine("        <extrude>1</extrude>");
  out.writeLine("        <altitudeMode>absolute</altitudeMode>");
  out.writeLine("        <coordinates>" + decimalText(mark.obstacle->lonDeg, 6) + "," +
                decimalText(mark.obstacle->latDeg, 6) + "," +
                decimalText(mark.obstacle->topFeet * METRES_PER_FOOT, 1) + "</coordinates>");
  out.writeLine("      </Point>");
  out.writeLine("    </Placemark>");
}

}  // namespace

void writeObstacleKml(LineSink& out, const TerrainCheckResult& result) {
  if (result.obstacles.index == nullptr) return;
  out.writeLine("  <Style id=\"obstacle_below\">");
  out.writeLine("    <IconStyle><color>ff0000ff</color></IconStyle>");
  out.writeLine("  </Style>");
  out.writeLine("  <Style id=\"obstacle\">");
  out.writeLine("    <IconStyle><color>ff0b86b8</color></IconStyle>");
  out.writeLine("  </Style>");
  out.writeLine("  <Folder>");
  out.writeLine("    <name>OBSTACLES</name>");
  for (const MarkedObstacle& mark : markedObstacles(result)) writeObstaclePin(out, mark, result);
  out.writeLine("  </Folder>");
}

}  // namespace orvek
