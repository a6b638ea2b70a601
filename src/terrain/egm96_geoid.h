// The height of the EGM96 geoid above the WGS-84 ellipsoid, for taking a
// model's ellipsoidal heights to heights above mean sea level: through PROJ
// (GDAL's transformation from EPSG:4979 to EPSG:4326+5773, with the grid
// egm96_15.gtx of the Debian package proj-data), looked up at the nodes of
// a coarse lattice over the cells a check reads and interpolated between
// them, so that a cell costs a few multiplications.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvek {

// The geoid stands 17.16 m above the ellipsoid at 0 N 0 E (EGM96); a
// transformation that finds less than this there has no grid.
inline constexpr double EGM96_CHECK_LEAST_METRES = 10.0;

class Egm96Geoid {
 public:
  // Sets up the transformation and checks once, at 0 N 0 E, that it uses
  // the EGM96 grid: without it PROJ leaves heights unchanged.  Throws
  // FileError naming `modelPath` (the model whose heights need the
  // geoid, escaped for output by the caller) and the package proj-data
  // when the grid is missing or PROJ cannot set up the transformation.
  // One object serves one thread at a time.
  explicit Egm96Geoid(const std::string& modelPath);
  ~Egm96Geoid();
  Egm96Geoid(const Egm96Geoid&) = delete;
  Egm96Geoid& operator=(const Egm96Geoid&) = delete;

  // The geoid's height above the ellipsoid in metres at each place (WGS 84
  // degrees) into `metres`; false when some place cannot be transformed.
  bool heightsMetres(const double* latDeg, const double* lonDeg, double* metres,
                     std::size_t count);

 private:
  struct Transformation;
  std::unique_ptr<Transformation> transformation_;
};

// Pixel coordinates of a model (column, row from its top-left corner; a
// cell's centre at +0.5) into WGS 84 longitude (x) and latitude (y) in
// place; false when some point cannot be placed.
using PixelPlaces = std::function<bool(double* x, double* y, std::size_t count)>;

// The lattice's nodes stand at most this far apart: 0.02 degree of
// latitude, a twelfth of the EGM96 grid's 15 minutes, so that the
// interpolation between them stays within 8 cm (a quarter of a foot) of
// the grid's own where the geoid is steepest.
inline constexpr double GEOID_LATTICE_FEET = 7200.0;

// Cells between two nodes of the lattice for a model whose cells measure
// cellSizeFeet: at least 1.
std::int64_t geoidLatticeCells(double cellSizeFeet);

// The geoid's height in feet at the centre of every cell of a window of
// the model (rowCount rows from `row`, columnCount columns from `column`),
// row by row into `feet` (resized): looked up at nodes every latticeCells
// cells and at the window's last row and column, bilinear between them.
// False when a node cannot be placed or transformed.
bool geoidFeetOverWindow(Egm96Geoid& geoid, const PixelPlaces& places, std::int64_t row,
                         std::int64_t rowCount, std::int64_t column, std::int64_t columnCount,
                         std::int64_t latticeCells, std::vector<float>& feet);

}  // namespace orvek
