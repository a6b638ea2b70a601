#include "obstacles/obstacle_index.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/longitude_wrap.h"

namespace orvek {

namespace {

constexpr int INDEX_COLUMNS = 3600;  // 360 / OBSTACLE_CELL_DEGREES
constexpr int INDEX_ROWS = 1800;     // 180 / OBSTACLE_CELL_DEGREES

// The cell column of an indexed longitude and the cell row of a latitude,
// clamped to the grid; 0 for a value that is not finite (which no box
// holds).  Both never decrease as the value grows, so every place of a box
// lies in the cells of its corners' columns and rows.
int indexColumn(double lonDeg) {
  const double column = std::floor((lonDeg + 180.0) / OBSTACLE_CELL_DEGREES);
  if (!(column > 0.0)) return 0;
  return column >= INDEX_COLUMNS - 1 ? INDEX_COLUMNS - 1 : static_cast<int>(column);
}

int indexRow(double latDeg) {
  const double row = std::floor((latDeg + 90.0) / OBSTACLE_CELL_DEGREES);
  if (!(row > 0.0)) return 0;
  return row >= INDEX_ROWS - 1 ? INDEX_ROWS - 1 : static_cast<int>(row);
}

std::uint32_t cellKey(int row, int column) {
  return static_cast<std::uint32_t>(row) * INDEX_COLUMNS + static_cast<std::uint32_t>(column);
}

}  // namespace

ObstacleIndex::ObstacleIndex(std::vector<Obstacle> obstacles) : obstacles_(std::move(obstacles)) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> keyed;
  keyed.reserve(obstacles_.size());
  for (std::size_t i = 0; i < obstacles_.size(); ++i) {
    const Obstacle& obstacle = obstacles_[i];
    keyed.emplace_back(cellKey(indexRow(obstacle.latDeg),
                               indexColumn(longitudeShiftedInRangeDeg(obstacle.lonDeg))),
                       static_cast<std::uint32_t>(i));
  }
  std::sort(keyed.begin(), keyed.end());
  order_.reserve(keyed.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    if (i == 0 || keyed[i].first != keyed[i - 1].first) {
      cellKeys_.push_back(keyed[i].first);
      cellStarts_.push_back(static_cast<std::uint32_t>(i));
    }
    order_.push_back(keyed[i].second);
  }
  cellStarts_.push_back(static_cast<std::uint32_t>(order_.size()));
}

// The obstacles of the cells of one row from firstColumn to lastColumn
// that lie inside the box (its longitudes already in [-180, 180)).
void ObstacleIndex::queryColumns(int row, int firstColumn, int lastColumn, const LonLatBox& box,
                                 std::vector<std::uint32_t>& found) const {
  const std::uint32_t lastKey = cellKey(row, lastColumn);
  auto cell = std::lower_bound(cellKeys_.begin(), cellKeys_.end(), cellKey(row, firstColumn));
  for (; cell != cellKeys_.end() && *cell <= lastKey; ++cell) {
    const std::size_t c = static_cast<std::size_t>(cell - cellKeys_.begin());
    for (std::uint32_t k = cellStarts_[c]; k < cellStarts_[c + 1]; ++k) {
      const Obstacle& obstacle = obstacles_[order_[k]];
      const double lon = longitudeShiftedInRangeDeg(obstacle.lonDeg);
      if (obstacle.latDeg >= box.southDeg && obstacle.latDeg <= box.northDeg &&
          lon >= box.westDeg && lon <= box.eastDeg) {
        found.push_back(order_[k]);
      }
    }
  }
}

std::vector<std::uint32_t> ObstacleIndex::query(const LonLatBox& box) const {
  std::vector<std::uint32_t> found;
  const double south = std::max(box.southDeg, -90.0);
  const double north = std::min(box.northDeg, 90.0);
  const double width = box.eastDeg - box.westDeg;
  if (!(south <= north) || !(width >= 0.0) || obstacles_.empty()) return found;
  // The box in one or two pieces of longitude within [-180, 180).
  std::vector<LonLatBox> pieces;
  if (!(width < 360.0)) {
    pieces.push_back({-180.0, south, 180.0, north});
  } else {
    // Both edges shifted by the same whole turns (none when the west edge
    // is already in [-180, 180)), so that its edges stay exact.
    const double turns = turnsBeyondLongitudeRange(box.westDeg);
    const double west = box.westDeg - 360.0 * turns;
    const double east = box.eastDeg - 360.0 * turns;
    if (east < 180.0) {
      pieces.push_back({west, south, east, north});
    } else {
      pieces.push_back({west, south, 180.0, north});
      pieces.push_back({-180.0, south, east - 360.0, north});
    }
  }
  for (const LonLatBox& piece : pieces) {
    for (int row = indexRow(south); row <= indexRow(north); ++row) {
      queryColumns(row, indexColumn(piece.westDeg), indexColumn(piece.eastDeg), piece, found);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace orvek
