// The obstacles of a run or a batch as read (in the program with the terrain
// check): the index over every file's obstacles and what the check takes,
// pointing at it.  Never changed once read, so a batch's workers share it.
#pragma once

#include "obstacles/obstacle_index.h"
#include "terrain/terrain_check.h"

namespace orvek {

struct RunObstacles {
  RunObstacles() = default;
  RunObstacles(const RunObstacles&) = delete;  // check.index points into it
  RunObstacles& operator=(const RunObstacles&) = delete;

  ObstacleIndex index;
  CheckObstacles check;
};

}  // namespace orvek
