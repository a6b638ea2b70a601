// The obstacles of a run and the spatial index over them: a grid of cells
// of OBSTACLE_CELL_DEGREES over WGS 84 longitude and latitude.
//
// Why a grid rather than an R-tree: the obstacles are points and every
// query is a step's area, a box of a few nautical miles; a grid of sorted
// cells is one sort to build, two flat arrays to keep (about 12 bytes an
// obstacle), needs no library, and, never changed after it is built, is
// read by any number of threads at once.  Only the cells that hold
// obstacles are kept, so a national file and a world-wide one cost the
// same per obstacle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvek {

// One obstacle: its name, its place (WGS 84 degrees, longitude in
// [-180, 180]), its top above mean sea level in feet, and the obstacle
// file it came from (its index among the files read).
struct Obstacle {
  std::string name;
  double latDeg = 0.0;
  double lonDeg = 0.0;
  double topFeet = 0.0;
  int fileIndex = 0;
};

// The side of a cell of the index.  0.1 degree is 6 nm of latitude: about
// the width of a step's area, so that a query looks at a few cells, and a
// national file of 10^6 obstacles still has few in each.
inline constexpr double OBSTACLE_CELL_DEGREES = 0.1;

// A box of longitude and latitude, degrees.  The longitudes may be
// unwrapped beyond +-180 (a box across the 180th meridian runs from 179 to
// 181, or from -181 to -179); west <= east.  A box 360 degrees wide or
// more takes every longitude.
struct LonLatBox {
  double westDeg = 0.0;
  double southDeg = 0.0;
  double eastDeg = 0.0;
  double northDeg = 0.0;
};

class ObstacleIndex {
 public:
  ObstacleIndex() = default;
  // Takes the obstacles and sorts them into the grid (their order is kept:
  // the indices a query gives are indices into obstacles()).
  explicit ObstacleIndex(std::vector<Obstacle> obstacles);

  const std::vector<Obstacle>& obstacles() const { return obstacles_; }

  // The indices of the obstacles inside the box, edges included, in
  // ascending order.  Safe to call from many threads at once.
  std::vector<std::uint32_t> query(const LonLatBox& box) const;

 private:
  void queryColumns(int row, int firstColumn, int lastColumn, const LonLatBox& box,
                    std::vector<std::uint32_t>& found) const;

  std::vector<Obstacle> obstacles_;
  // The cells that hold obstacles, ascending (row x columns + column), and
  // where the obstacles of each start in order_; cellStarts_ ends with
  // order_.size().
  std::vector<std::uint32_t> cellKeys_;
  std::vector<std::uint32_t> cellStarts_;
  // The obstacles' indices, cell by cell.
  std::vector<std::uint32_t> order_;
};

}  // namespace orvek
