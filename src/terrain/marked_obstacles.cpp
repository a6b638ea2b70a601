#include "terrain/marked_obstacles.h"

#include <cstdint>
#include <unordered_map>

namespace orvek {

const StepObstacle* decisiveObstacle(const TerrainStepResult& step) {
  if (!step.hasLeast || step.leastFrom != LeastSource::Obstacle) return nullptr;
  return step.obstacles.least();
}

std::vector<MarkedObstacle> markedStepObstacles(const TerrainCheckResult& result) {
  std::vector<MarkedObstacle> marked;
  if (result.obstacles.index == nullptr) return marked;
  const std::vector<Obstacle>& obstacles = result.obstacles.index->obstacles();
  for (std::size_t s = 0; s < result.steps.size(); ++s) {
    const TerrainStepResult& step = result.steps[s];
    const StepObstacle* decisive = decisiveObstacle(step);
    for (const StepObstacle& found : step.obstacles.obstacles) {
      const bool isDecisive = &found == decisive;
      if (!isDecisive && !(found.marginFeet < MARKED_OBSTACLE_MARGIN_FEET)) continue;
      if (found.obstacle >= obstacles.size()) continue;
      const double alongNm = step.fromNm + found.alongFraction * (step.toNm - step.fromNm);
      marked.push_back({s, &found, &obstacles[found.obstacle], alongNm, isDecisive});
    }
  }
  return marked;
}

std::vector<MarkedObstacle> markedObstacles(const TerrainCheckResult& result) {
  const std::vector<MarkedObstacle> all = markedStepObstacles(result);
  // For each obstacle, the mark of least margin; then the marks kept in
  // their order.
  std::unordered_map<std::uint32_t, std::size_t> least;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto [at, added] = least.try_emplace(all[i].found->obstacle, i);
    if (!added && all[i].found->marginFeet < all[at->second].found->marginFeet) at->second = i;
  }
  std::vector<MarkedObstacle> kept;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (least.at(all[i].found->obstacle) == i) kept.push_back(all[i]);
  }
  // An obstacle that decides some step is decisive on the map.
  for (MarkedObstacle& mark : kept) {
    for (const MarkedObstacle& other : all) {
      if (other.decisive && other.found->obstacle == mark.found->obstacle) mark.decisive = true;
    }
  }
  return kept;
}

}  // namespace orvek
