// The obstacles the pictures mark (the check's KML, the profile picture,
// the report page's plan view): each step's decisive obstacle, the one that
// gave the step its least clearance, and every obstacle whose margin is
// under MARKED_OBSTACLE_MARGIN_FEET.  A national obstacle file puts
// thousands of obstacles in a route's areas; the pictures stay readable
// with the few that matter, and the obstacle CSV lists them all.
#pragma once

#include <cstddef>
#include <vector>

#include "terrain/terrain_check.h"

namespace orvek {

// An obstacle whose margin is under this is marked whether it decides its
// step or not.
inline constexpr double MARKED_OBSTACLE_MARGIN_FEET = 1000.0;

// One obstacle of one step, as the pictures mark it.
struct MarkedObstacle {
  std::size_t stepIndex = 0;           // into the result's steps
  const StepObstacle* found = nullptr;  // its figures on that step
  const Obstacle* obstacle = nullptr;   // its name, place and top
  double alongNm = 0.0;                 // its track distance on that step
  bool decisive = false;                // it gave the step its least clearance
};

// The step's decisive obstacle: obstacles.least() when the step's least
// clearance came from an obstacle; else none.
const StepObstacle* decisiveObstacle(const TerrainStepResult& step);

// Every marked obstacle of every step, one for each step it is marked on,
// in the order of the steps and, within a step, of its obstacles.  None
// without --obstacles.
std::vector<MarkedObstacle> markedStepObstacles(const TerrainCheckResult& result);

// The marked obstacles one each, for the pictures drawn on the map: of an
// obstacle marked on several steps, its mark of least margin (the first of
// equal ones); in the order of the marks kept.
std::vector<MarkedObstacle> markedObstacles(const TerrainCheckResult& result);

}  // namespace orvek
