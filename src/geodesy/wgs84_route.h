// The route on the WGS-84 ellipsoid beside the specified one: every call
// that placed a position of the main path replayed from the image of the
// position it started from, then the wind and the splay limits laid on the
// ellipsoid.  The specified run has chosen every branch (insertions, exact
// comparisons, the floor test's moves); the ellipsoid takes the same ones
// and chooses none of its own.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geodesy/wgs84_legs.h"
#include "geometry/position_record.h"
#include "model/track_table.h"

namespace orvek {

// One point of a path: the specified position and its WGS-84 image.
struct Wgs84PathPoint {
  int point;        // 1 to pointCount
  float trkFeet;    // TRK of the specified point
  float elevFeet;   // Elev of the specified point
  float latDeg;     // the specified position
  float lonDeg;
  Wgs84Position wgs84;   // its image on the ellipsoid
  double deviationFeet;  // geodesic distance between the two
};

enum class Wgs84PathKind { Main, Left, Right };

struct Wgs84Path {
  Wgs84PathKind kind;
  std::vector<Wgs84PathPoint> points;
};

struct Wgs84Route {
  // The main path (the one with the turning decrement), then the left and
  // the right splay limits when the splay is on.
  std::vector<Wgs84Path> paths;
};

// The largest deviation of any point of any path; found is false when the
// route has no points.
struct LargestDeviation {
  bool found = false;
  Wgs84PathKind path = Wgs84PathKind::Main;
  int point = 0;
  double feet = 0.0;
};

// The images of the positions the recorded calls made, and of the start:
// every call replayed, in the order made, from the image of the position it
// started from.  The start's image is the start itself.
class PositionImages {
 public:
  PositionImages(GeoPosition start, const std::vector<RecordedPositionStep>& steps);

  // The image of a specified position, or null when no recorded call made
  // it (and it is not the start).
  const Wgs84Position* imageOf(GeoPosition position) const;

 private:
  // By the bits of the specified latitude and longitude; when two calls
  // made the same position, the later one's image is kept.
  std::unordered_map<std::uint64_t, Wgs84Position> images_;
};

// The route on WGS-84 for the finished table and the record kept while it
// was computed.  Throws RunStop when a position has no image (the record
// does not belong to the table) or the route has no finite image (it runs
// over a pole).
Wgs84Route buildWgs84Route(const PositionRecord& record, const TrackTable& table,
                           int pointCount, const PathInput& path);

LargestDeviation largestDeviation(const Wgs84Route& route);

// "main", "left", "right": the names of the CSV file.
const char* wgs84PathName(Wgs84PathKind kind);

// "the main path", "the left splay limit", "the right splay limit".
const char* wgs84PathDescription(Wgs84PathKind kind);

}  // namespace orvek
