// The scan of one step of the terrain check: its area placed on the model,
// the model's cells under it read in bands of rows and checked against the
// path, and the profile stations along it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "terrain/along_track_position.h"
#include "terrain/cell_cover.h"
#include "terrain/obstacle_step.h"
#include "terrain/position_fit.h"
#include "terrain/step_geometry.h"
#include "terrain/terrain_check.h"
#include "terrain/terrain_model.h"

namespace orvek::terrain_scan {

// Along a model row the cell corners of a projected model are turned into
// longitude/latitude about this far apart and interpolated between: over
// 2000 ft a row of the model strays from a straight line in the step's flat
// frame by less than a centimetre.
inline constexpr double FRACTION_SAMPLE_FEET = 2000.0;
// A run of cells takes the along-track positions of its corners as affine
// in the pixel coordinates while that is off by at most this along the
// track (twice the bend of the positions at the run's middle); a run that
// bends more is cut into pieces that bend less, with the exact position at
// each piece's ends and affine between them.
inline constexpr double RUN_BEND_METRES = 0.25;
// A band's window of at least these many rows has its along-track
// positions fitted (thirteen exact ones) rather than found for each run
// (five a row).
inline constexpr std::int64_t MIN_FITTED_ROWS = 3;
// Cells read from the model at once.
inline constexpr std::int64_t READ_CHUNK_CELLS = 1 << 15;
// An area beyond these many cells from the model is not checked (no model
// reaches that far), nor one whose rows and columns span more cells than a
// count holds: its step has no data.
inline constexpr double MAX_PIXEL_COORDINATE = 1e12;
inline constexpr double MAX_AREA_CELLS = 4e18;

// A run of cells of one model row that hold data: model columns
// first..first + count - 1; unwrapOffset added to a model column gives the
// column of the unbounded grid around the model.
struct CellRun {
  std::int64_t row = 0;
  std::int64_t first = 0;
  std::int64_t count = 0;
  std::int64_t unwrapOffset = 0;
};

// The window of the model read at once for the runs of a band of rows that
// share one unwrap offset; its heights start at `start` in the band buffer.
struct BandWindow {
  std::int64_t unwrapOffset = 0;
  std::int64_t firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
  std::size_t start = 0;
  std::int64_t cells() const { return (lastRow - firstRow + 1) * (lastColumn - firstColumn + 1); }
};

// Working storage kept from step to step.
struct ScanBuffers {
  std::vector<CellRun> band;
  std::vector<CellRun> row;
  std::vector<BandWindow> windows;
  std::vector<BandWindow> trial;
  // The along-track positions fitted over each window (a WGS 84
  // longitude/latitude model only).
  std::vector<PositionFit> fits;
  std::vector<float> values;
  // The geoid's height over the cells of `values`, for a model whose heights
  // are ellipsoidal, and over one window as read.
  std::vector<float> geoid;
  std::vector<float> geoidWindow;
  // The columns a corridor's pieces touch in one row, joined.
  std::vector<ColumnInterval> ranges;
  std::vector<double> fractions;
  std::vector<ColumnInterval> covered;
  std::vector<std::int64_t> samples;
  std::vector<double> sampleX, sampleY;
};

// Rows are gathered into bands whose windows are read from the model at
// once; a band closes before it would read more than twice the cells it
// checks (plus this slack), hold more rows or cells than these.
inline constexpr std::int64_t BAND_SLACK_CELLS = 1024;
inline constexpr std::int64_t MAX_BAND_ROWS = 256;
inline constexpr std::int64_t MAX_BAND_CELLS = 1 << 20;

// The along-track fraction as an affine function of the pixel coordinates,
// fitted over a step's area: where a projected model needs no exact figure
// (the profile stations of cells without data).
struct AffineFraction {
  bool valid = false;
  double originColumn = 0.0, originRow = 0.0;
  double atOrigin = 0.0, perColumn = 0.0, perRow = 0.0;
  double at(double column, double row) const {
    if (!valid) return std::numeric_limits<double>::quiet_NaN();
    return atOrigin + (column - originColumn) * perColumn + (row - originRow) * perRow;
  }
};

// The length of one profile station: a cell, or more where the route is
// long enough that its stations would pass PROFILE_STATIONS_PER_ROUTE.
double stationLengthFeet(const TerrainRoute& route, const TerrainModel& model);

// The figures of a step that need no model: its points, their distances and
// path altitudes, whether it is level and the clearance it must keep.
void describeStepResult(const TerrainRoutePoint& from, const TerrainRoutePoint& to,
                        const TerrainRequirements& requirements, TerrainStepResult& result);

// The step's area as the obstacles are taken in: the convex hull of the
// splay area's corners (the path line with the splay off), or the polygons
// of its corridor's pieces; longitudes unwrapped around the step's first
// point.  Empty when the corridor cannot be laid (near a pole).
std::vector<std::vector<ObstacleAreaCorner>> obstacleAreaOf(const TerrainRoute& route,
                                                            const TerrainRoutePoint& from,
                                                            const TerrainRoutePoint& to);

// A step of a check without a model (obstacles only): its figures and its
// area as drawn; no cell, no terrain.
void describeStepWithoutModel(const TerrainRoute& route, std::size_t from,
                              const TerrainRequirements& requirements, TerrainStepResult& result);

// The obstacles of the step (none without an index) into result.obstacles;
// the step's least clearance, its place and figures taken from the
// obstacle of least clearance where it is less than the terrain's (of
// equal ones the terrain's stays), and the verdict BELOW when the least
// clearance is less than the requirement.  With terrainChecked false the
// verdict is CLEAR unless BELOW.
void addStepObstacles(const TerrainRoute& route, std::size_t from, const CheckObstacles& obstacles,
                      bool terrainChecked, TerrainStepResult& result);

// The scan of one step; its parts live in step_area_placement.cpp (the area
// on the model), step_cell_scan.cpp (the cells), profile_stations.cpp (the
// stations), step_corridor.cpp (a corridor's pieces) and terrain_check.cpp
// (the step's figures and verdict).
class StepScan {
 public:
  StepScan(TerrainModel& model, ScanBuffers& buffers) : model_(model), buffers_(buffers) {
    const double cells = std::floor(FRACTION_SAMPLE_FEET / model.cellSizeFeet());
    if (cells > 1.0) sampleSpacingCells_ = static_cast<std::int64_t>(std::min(cells, 1e6));
  }

  void run(const TerrainRoute& route, std::size_t from, const TerrainRequirements& requirements,
           double stationFeet, TerrainStepResult& result, std::vector<ProfileStation>& profile);

 private:
  void describeStep(const TerrainRoutePoint& from, const TerrainRoutePoint& to,
                    const TerrainRequirements& requirements, TerrainStepResult& result);
  void prepareStations(const TerrainStepResult& result, double stationFeet);
  void finishResult(bool placed, TerrainStepResult& result);
  bool placeArea(const std::vector<StepCorner>& corners);
  bool placeCorridor(const TerrainRoute& route, const TerrainRoutePoint& from,
                     const TerrainRoutePoint& to, TerrainStepResult& result);
  void corridorRowRanges(std::int64_t row, std::vector<ColumnInterval>& ranges) const;
  void countCorridorRowsOutsideModel(std::int64_t firstRow, std::int64_t lastRow);
  void fitAffineFraction();
  void scanRows();
  void countRowsOutsideModel(std::int64_t firstRow, std::int64_t lastRow);
  void splitRow(std::int64_t row, std::int64_t first, std::int64_t last);
  void splitModelColumns(std::int64_t row, std::int64_t first, std::int64_t last,
                         std::int64_t unwrapOffset);
  bool bandTakes(const std::vector<CellRun>& runs);
  void addToBand(const std::vector<CellRun>& runs);
  void checkBand();
  void fitPositions();
  // The along-track fractions of the corners of a run's cells: affine in
  // a WGS 84 longitude/latitude model, else along its two row edges.
  struct RunCorners {
    bool linear = false;
    double firstCorner = 0.0, perColumn = 0.0, perRow = 0.0;
    double centreOffset = 0.0, lowestOffset = 0.0;
    // The most the corners' positions may be off along the track: the path
    // altitude over a cell is taken this much further along a descending
    // step (nearer on a climbing one).
    double boundFraction = 0.0;
    const double* topEdge = nullptr;
    const double* bottomEdge = nullptr;
  };
  RunCorners runCorners(const CellRun& run, const PositionFit& fit);
  void cellFractions(const RunCorners& corners, std::size_t i, double& centre,
                     double& lowest) const;
  void checkRun(const CellRun& run, const PositionFit& fit, const float* values,
                const float* geoidFeet);
  void markNoData(std::int64_t row, std::int64_t unwrappedFirst, std::int64_t count);
  void markStations(double lowFraction, double highFraction);
  double fractionAtPixel(double column, double row) const;
  AlongTrackPosition positionAtPixel(double column, double row) const;
  double sampledBoundFraction(double pieceMetres) const;
  double approximateFraction(double column, double row) const;
  double fractionsAlongLine(double row, std::int64_t firstColumn, std::int64_t count,
                            std::int64_t spacingCells, double* out);
  // Inline: the scan asks it at every cell.
  std::size_t stationOf(double clampedFraction) const {
    const std::size_t index =
        static_cast<std::size_t>(clampedFraction * static_cast<double>(stations_.size()));
    return std::min(index, stations_.size() - 1);
  }
  GeoPlace cellCentre(std::int64_t column, std::int64_t row) const;

  TerrainModel& model_;
  ScanBuffers& buffers_;
  std::int64_t sampleSpacingCells_ = 1;
  AlongTrackFrame frame_;  // the flat frame of approximate positions (stations only)
  AlongTrackSegment segment_;
  AffineFraction affine_;
  double fromTrackFeet_ = 0.0;
  double toTrackFeet_ = 0.0;
  double fromFeet_ = 0.0;
  double toFeet_ = 0.0;
  double requiredFeet_ = 0.0;
  double terrainErrorFeet_ = 0.0;  // added to every height
  LowestCorner lowestCorner_ = LowestCorner::Centre;
  std::vector<PixelPoint> pixels_;
  // A corridor's pieces: the convex hull of each one's corners in pixels,
  // counter-clockwise; none for the splay area or the path line, which is
  // the hull of pixels_.
  std::vector<std::vector<PixelPoint>> pieces_;
  std::int64_t firstRow_ = 0;  // the rows the area touches
  std::int64_t lastRow_ = -1;
  std::vector<ProfileStation> stations_;
  // Stations without data marked as runs: +1 where a run starts, -1 after
  // it ends.
  std::vector<int> noDataMarks_;
  std::int64_t cells_ = 0;
  std::int64_t noDataCells_ = 0;
  std::int64_t bandCells_ = 0;
  bool hasTerrain_ = false;
  double highestFeet_ = 0.0;
  double leastClearanceFeet_ = 0.0;
  std::int64_t highestColumn_ = 0, highestRow_ = 0;
  std::int64_t leastColumn_ = 0, leastRow_ = 0;
  double leastAlong_ = 0.0;  // the clamped along-track fraction of the path's lowest there
};

}  // namespace orvek::terrain_scan
