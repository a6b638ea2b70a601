#include "terrain/obstacle_report.h"

#include "terrain/terrain_check.h"
#include "text/csv_text.h"
#include "text/number_text.h"
#include "text/plain_text.h"
#include "text/visible_text.h"

namespace orvek {

namespace {

// The fields of one obstacle of one step.
std::vector<std::string> obstacleFields(int step, const StepObstacle& found,
                                        const Obstacle& obstacle, double requiredFeet) {
  return {std::to_string(step),
          visibleText(obstacle.name),
          decimalText(obstacle.latDeg, 6),
          decimalText(obstacle.lonDeg, 6),
          decimalTextRoundedUp(obstacle.topFeet, 1),
          decimalText(found.pathFeet, 1),
          decimalTextRoundedDown(found.clearanceFeet, 1),
          decimalTextRoundedUp(requiredFeet, 1),
          decimalTextRoundedDown(found.marginFeet, 1),
          verdictText(found.below ? TerrainVerdict::Below : TerrainVerdict::Clear)};
}

}  // namespace

std::string obstacleCsvFileName(const std::string& runName) {
  return "OrvekOBSTACLES_" + withoutTrailingBlanks(runName) + ".csv";
}

void writeObstacleCsv(LineSink& out, const std::vector<ObstacleStepResult>& steps,
                      const std::vector<Obstacle>& obstacles) {
  out.writeLine("step,name,lat,lon,top_ft,path_ft,clearance_ft,required_ft,margin_ft,verdict");
  for (std::size_t s = 0; s < steps.size(); ++s) {
    for (const StepObstacle& found : steps[s].obstacles) {
      out.writeLine(csvRow(obstacleFields(static_cast<int>(s) + 1, found,
                                          obstacles[found.obstacle], steps[s].requiredFeet)));
    }
  }
}

}  // namespace orvek
