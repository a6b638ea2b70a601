// The fixture of the whole-program runs with the terrain check: the sample
// route in a scratch folder, models over it, and the check's CSV read back.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program_run.h"
#include "terrain_models.h"
#include "terrain_reference.h"
#include "test_support.h"

namespace orvek::route_runs {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::ModelBand;
using testing::ModelGrid;
using testing::ProgramRun;
using testing::namesIn;
using testing::readFile;
using testing::sameText;
using testing::testData;
using testing::writeFile;

inline const std::string KML = "OrvekOUT_Oxygen_12min_West.kml";
inline const std::string TERRAIN_CSV = "OrvekTERRAIN_Oxygen_12min_West.csv";
inline const std::string TERRAIN_TABLE = "OrvekTERRAIN_Oxygen_12min_West.txt";
inline const std::string TERRAIN_KML = "OrvekTERRAIN_Oxygen_12min_West.kml";
inline const std::string PROFILE_SVG = "OrvekPROFILE_Oxygen_12min_West.svg";

// The SHA-256 of a file as sha256sum gives it.
inline std::string sha256Of(const fs::path& file) {
  const std::string output = testing::runCommand("sha256sum '" + file.string() + "'").output;
  return output.substr(0, output.find(' '));
}

// A route due east from 0 N, 10 E without turns, its altitudes true ones
// (so that the path flies them as planned), splay limits 2000 ft to each
// side: track points of (distance, altitude) in feet.
inline void writeStraightRouteInputs(const fs::path& folder,
                              const std::vector<std::pair<int, int>>& points) {
  std::string path = testing::golden("sample", "PATH_INPUT.txt");
  const std::pair<int, const char*> values[] = {
      {7, "0.0"}, {8, "10.0"}, {9, "90.0"}, {11, "0.0"}, {14, "0.0"}, {15, "90."},
      {18, "1."},  {19, "2000."}, {23, "1."},
  };
  for (const auto& [row, value] : values) path = testing::withRow(path, row, 56, value);
  path = testing::withRow(path, 26, 56, std::to_string(points.size()) + ".");
  for (std::size_t i = 0; i < points.size(); ++i) {
    char fields[64];
    std::snprintf(fields, sizeof fields, "%9d.%9d.%10.1f", points[i].first, points[i].second,
                  static_cast<double>(i));
    path = testing::withRow(path, 44 + static_cast<int>(i), 11, fields);
  }
  writeFile(folder / "PATH_INPUT.txt", path);
  writeFile(folder / "TURN_INPUT.txt", testing::withRow(testing::golden("sample", "TURN_INPUT.txt"), 5, 56, "0."));
}

// A model in metres over the whole sample route, cells of 0.01 degree.
inline ModelGrid sampleRouteGrid() {
  ModelGrid grid;
  grid.columns = 200;
  grid.rows = 120;
  grid.west = -78.8;
  grid.north = 0.5;
  grid.cellWidth = 0.01;
  grid.cellHeight = 0.01;
  return grid;
}

// Flat ground at 500 m, with a peak of `peakMetres` at 0.12 S, 78.07 W under
// the long leg after the first turn (where the path flies level at 17,802 ft
// true altitude).
inline void writeSampleRouteModel(const fs::path& file, double peakMetres) {
  const ModelGrid grid = sampleRouteGrid();
  testing::writeModel(file.string(), grid, ModelBand{}, [&](int column, int row) {
    const double dx = (grid.centreX(column) + 78.07) / 0.05;
    const double dy = (grid.centreY(row) + 0.12) / 0.05;
    return 500.0 + peakMetres * std::exp(-dx * dx - dy * dy);
  });
}

struct CsvRow {
  int step = 0;
  std::string leastClearance;
  std::string required;
  std::string margin;
  std::string noDataCells;
  std::string verdict;
};

inline std::vector<CsvRow> csvRows(const std::string& csv) {
  std::vector<CsvRow> rows;
  const std::vector<std::string> lines = crlfLines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields;
    // A comma after the last field, so that an empty last field counts.
    std::stringstream line(lines[i] + ",");
    for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
    if (fields.size() != 21) return {};
    rows.push_back(
        {std::stoi(fields[0]), fields[10], fields[13], fields[14], fields[16], fields[17]});
  }
  return rows;
}

class RouteChecksTest : public ::testing::Test {
 protected:
  RouteChecksTest() {
    writeFile(folder.path() / "PATH_INPUT.txt", testing::golden("sample", "PATH_INPUT.txt"));
    writeFile(folder.path() / "TURN_INPUT.txt", testing::golden("sample", "TURN_INPUT.txt"));
  }

  ProgramRun run(const std::vector<std::string>& arguments) {
    ProgramRun result = testing::runProgram(folder.path(), "Oxygen_12min_West\n\n", arguments);
    EXPECT_FALSE(result.timedOut);
    return result;
  }

  // The outputs of a plain run are the same with the checks.
  void expectGoldenOutputs() const {
    for (const std::string& name : {std::string("Tracks.txt"), std::string("allTracks.txt"), KML,
                                    std::string("Sample_PATH_INPUT.txt")}) {
      EXPECT_TRUE(sameText(readFile(folder.path() / name), testing::golden("sample", name))) << name;
    }
  }

  testing::ScratchFolder folder;
};

}  // namespace orvek::route_runs
