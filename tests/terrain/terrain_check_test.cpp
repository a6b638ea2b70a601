// The terrain check on small models with terrain worked by hand, on the
// grid of terrain_models.h: "column 20.5" is exactly the centre of column 20.
#include "terrain/terrain_check.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "terrain_models.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::eastboundRoute;
using testing::latitudeOfRow;
using testing::longitudeOfColumn;
using testing::Mesa;
using testing::mesaUnderSteps3And4;
using testing::ModelBand;
using testing::ModelGrid;
using testing::ScratchFolder;
using testing::verdicts;
using testing::sixPointRoute;
using testing::writeMesaModel;
using testing::writeModel;

constexpr float CELL = testing::TEST_CELL_DEG;

TEST(TerrainCheck, AMesaUnderTwoStepsMakesExactlyThoseStepsBelow) {
  ScratchFolder folder;
  // Columns 20-21, rows 30-31 at 5500 ft: steps 3 (columns 16-20) and 4
  // (columns 20-24) touch it.
  writeMesaModel("mesa.tif", mesaUnderSteps3And4());
  TerrainModel model({"mesa.tif"});
  const TerrainCheckResult result = checkTerrain(sixPointRoute(), 6, true, 2000.0f, model);

  EXPECT_EQ(verdicts(result),
            (std::vector<std::string>{"CLEAR", "CLEAR", "BELOW", "BELOW", "CLEAR"}));
  // Off the mesa the least clearance is at the lower end, point N + 1, over
  // ground at 0: 10000 - 1000 N.  Step 3 meets the mesa in column 20, whose
  // centre 20.5 is point 4 itself (7000 ft): 7000 - 5500.  Step 4 meets it
  // at fractions 0 (column 20) and 1/4 (column 21): 7000 - 1/4 x 1000 - 5500.
  const double least[] = {9000.0, 8000.0, 1500.0, 1250.0, 5000.0};
  ASSERT_EQ(result.steps.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const TerrainStepResult& step = result.steps[i];
    EXPECT_EQ(step.step, static_cast<int>(i) + 1);
    EXPECT_EQ(step.cells, 40);
    EXPECT_EQ(step.noDataCells, 0);
    EXPECT_NEAR(step.leastClearanceFeet, least[i], 1e-6) << "step " << i + 1;
  }
  EXPECT_DOUBLE_EQ(result.steps[3].highestTerrainFeet, 5500.0);
  // The least clearance of step 4 lies in column 21, row 30 (the first
  // row of the mesa met).
  EXPECT_DOUBLE_EQ(result.steps[3].leastPlace.longitudeDeg, 10.0 + 21.5 / 128.0);
  EXPECT_DOUBLE_EQ(result.steps[3].leastPlace.latitudeDeg, 1.0 - 30.5 / 128.0);
  EXPECT_EQ(result.clearSteps, 3);
  EXPECT_EQ(result.belowSteps, 2);
  EXPECT_EQ(result.noDataSteps, 0);
  EXPECT_EQ(result.leastStepIndex, 3);
  EXPECT_EQ(result.cellsChecked, 200);
}

// The mesa beside the corridor, one cell or more away from every cell the
// areas touch, leaves every step clear.
TEST(TerrainCheck, AMesaJustOutsideTheCorridorLeavesEveryStepClear) {
  const Mesa cases[] = {
      {20, 21, 26, 27, 5500.0},  // north of row 28
      {20, 21, 36, 37, 5500.0},  // south of row 35
      {2, 7, 28, 35, 5500.0},    // west of column 8
      {29, 33, 28, 35, 5500.0},  // east of column 28
  };
  for (const Mesa& mesa : cases) {
    ScratchFolder folder;
    writeMesaModel("mesa.tif", mesa);
    TerrainModel model({"mesa.tif"});
    const TerrainCheckResult result = checkTerrain(sixPointRoute(), 6, true, 2000.0f, model);
    EXPECT_EQ(result.clearSteps, 5) << "mesa at column " << mesa.firstColumn << ", row "
                                    << mesa.firstRow;
  }
}

// A cell of the model and the verdict of a one-step route when that cell
// alone rises to 1500 ft: below the clearance plane at either end of the
// step when it is checked.
struct HighCell {
  int column, row;
  const char* verdict;
};

void expectVerdictsOverOneHighCell(const TrackTable& route, bool splayOn, int cellsChecked,
                                   std::span<const HighCell> cases) {
  for (const HighCell& test : cases) {
    ScratchFolder folder;
    writeMesaModel("mesa.tif", {test.column, test.column, test.row, test.row, 1500.0});
    TerrainModel model({"mesa.tif"});
    const TerrainCheckResult result = checkTerrain(route, 2, splayOn, 2000.0f, model);
    ASSERT_EQ(result.steps.size(), 1u);
    EXPECT_EQ(result.steps[0].cells, cellsChecked);
    EXPECT_STREQ(verdictText(result.steps[0].verdict), test.verdict)
        << "cell " << test.column << ", " << test.row;
  }
}

// One step from column 16 to column 24 along row 32, splay 4 rows: the area
// is the square columns 16-24 by rows 28-36, whose corners lie on cell
// corners.  A cell that meets it only at such a corner is checked.
TEST(TerrainCheck, ACellTouchingTheAreaAtOneCornerIsChecked) {
  const HighCell cases[] = {
      {24, 27, "BELOW"},  // meets corner (24, 28)
      {15, 36, "BELOW"},  // meets corner (16, 36)
      {15, 27, "BELOW"},  // meets corner (16, 28)
      {25, 27, "CLEAR"},  // one cell further: apart
      {24, 26, "CLEAR"},
      {25, 36, "CLEAR"},
  };
  const TrackTable route = eastboundRoute(latitudeOfRow(32.0f), longitudeOfColumn(16.0f),
                                          8.0f * CELL, 4.0f * CELL, {3000.0f, 2500.0f}, 6000.0f);
  // Columns 15-24 by rows 27-36.
  expectVerdictsOverOneHighCell(route, true, 100, cases);
}

// One step from column 8.5 to 16.5 along row 32, 10000 ft down to 6000 ft,
// over terrain that changes along the track only.  The fraction of column
// c is (c + 0.5 - 8.5) / 8.
TEST(TerrainCheck, TheInterpolatedAltitudeDecidesOnASlope) {
  struct Case {
    const char* what;
    testing::HeightOfCell terrain;
    const char* verdict;
    double leastClearance;
  };
  auto fraction = [](int c) { return std::min(std::max((c + 0.5 - 8.5) / 8.0, 0.0), 1.0); };
  auto inStep = [](int c, int r) { return c >= 8 && c <= 16 && r >= 28 && r <= 35; };
  const Case cases[] = {
      // 7500 ft under point 1 falling to 0 under point 2: clearance
      // 10000 - 4000 f - 7500 (1 - f) = 2500 + 3500 f, least 2500 at f = 0.
      // The altitude of the lower end (6000) would put it 1500 ft below.
      {"falling ground",
       [&](int c, int r) { return inStep(c, r) ? 7500.0 * (1.0 - fraction(c)) : 0.0; }, "CLEAR",
       2500.0},
      // 0 under point 1 rising to 5000 ft under point 2: clearance
      // 10000 - 9000 f, least 1000 at f = 1.  The altitude of the upper
      // end (10000) would clear it by 5000 ft.
      {"rising ground", [&](int c, int r) { return inStep(c, r) ? 5000.0 * fraction(c) : 0.0; },
       "BELOW", 1000.0},
  };
  const TrackTable route = eastboundRoute(latitudeOfRow(32.0f), longitudeOfColumn(8.5f),
                                          8.0f * CELL, 3.5f * CELL, {10000.0f, 6000.0f}, 6000.0f);
  for (const Case& test : cases) {
    ScratchFolder folder;
    writeModel("slope.tif", ModelGrid{}, ModelBand{GDT_Float32, "ft", {}}, test.terrain);
    TerrainModel model({"slope.tif"});
    const TerrainCheckResult result = checkTerrain(route, 2, true, 2000.0f, model);
    ASSERT_EQ(result.steps.size(), 1u);
    EXPECT_STREQ(verdictText(result.steps[0].verdict), test.verdict) << test.what;
    EXPECT_NEAR(result.steps[0].leastClearanceFeet, test.leastClearance, 1e-3) << test.what;
  }
}

// With the splay off the area of a step is the path line: from (8.5, 40.5)
// to (12.5, 42.5) in columns and rows it crosses row 41 at column 9.5 and
// row 42 at column 11.5, so it touches 7 cells: (8, 40), (9, 40), (9, 41),
// (10, 41), (11, 41), (11, 42), (12, 42).
TEST(TerrainCheck, WithTheSplayOffOnlyTheCellsOfThePathLineAreChecked) {
  TrackTable route;
  route.reset();
  testing::setMainPoint(route, 1,
                        {latitudeOfRow(40.5f), longitudeOfColumn(8.5f), 3000.0f, 0.0f});
  testing::setMainPoint(route, 2,
                        {latitudeOfRow(42.5f), longitudeOfColumn(12.5f), 2800.0f, 3000.0f});
  const HighCell cases[] = {
      {8, 40, "BELOW"},  {9, 40, "BELOW"},  {9, 41, "BELOW"},  {10, 41, "BELOW"},
      {11, 42, "BELOW"}, {12, 42, "BELOW"}, {10, 40, "CLEAR"}, {10, 42, "CLEAR"},
      {8, 41, "CLEAR"},  {12, 41, "CLEAR"}, {13, 42, "CLEAR"}, {7, 40, "CLEAR"},
  };
  expectVerdictsOverOneHighCell(route, false, 7, cases);
}

// The required clearance is what the least clearance is held against: a
// step whose least clearance equals it is clear, one a foot short is not.
TEST(TerrainCheck, TheVerdictComparesTheLeastClearanceWithTheRequiredOne) {
  ScratchFolder folder;
  writeMesaModel("mesa.tif", mesaUnderSteps3And4());
  TerrainModel model({"mesa.tif"});
  // Step 4 has least clearance 1250 ft.
  const std::pair<float, const char*> cases[] = {
      {1250.0f, "CLEAR"}, {1251.0f, "BELOW"}, {0.0f, "CLEAR"}, {3000.0f, "BELOW"}};
  for (const auto& [clearance, verdict] : cases) {
    const TerrainCheckResult result = checkTerrain(sixPointRoute(), 6, true, clearance, model);
    EXPECT_STREQ(verdictText(result.steps[3].verdict), verdict) << clearance;
    EXPECT_DOUBLE_EQ(result.steps[3].marginFeet, 1250.0 - double{clearance});
  }
}

TEST(TerrainCheck, ARouteOfOnePointOrNoneHasNoStep) {
  ScratchFolder folder;
  writeMesaModel("mesa.tif", mesaUnderSteps3And4());
  TerrainModel model({"mesa.tif"});
  for (const int points : {0, 1}) {
    const TerrainCheckResult result = checkTerrain(sixPointRoute(), points, true, 2000.0f, model);
    EXPECT_TRUE(result.steps.empty());
    EXPECT_TRUE(result.profile.empty());
    EXPECT_EQ(result.leastStepIndex, -1);
  }
}

// A nodata hole under step 2 and a route running off the east edge of the
// model: those steps have no data, the others are judged as usual.
TEST(TerrainCheck, ANodataHoleAndARouteLeavingTheModelGiveNoData) {
  ScratchFolder folder;
  // A model of 26 columns: step 5 (columns 24-28) runs off its east edge.
  ModelGrid grid;
  grid.columns = 26;
  writeModel("hole.tif", grid, ModelBand{GDT_Int16, "", -32768.0}, [](int c, int r) {
    return (c == 13 && r == 33) ? -32768.0 : 100.0;
  });
  TerrainModel model({"hole.tif"});
  const TerrainCheckResult result = checkTerrain(sixPointRoute(), 6, true, 2000.0f, model);
  EXPECT_EQ(verdicts(result),
            (std::vector<std::string>{"CLEAR", "NO DATA", "CLEAR", "CLEAR", "NO DATA"}));
  EXPECT_EQ(result.steps[1].noDataCells, 1);
  // Columns 26-28 of rows 28-35 lie outside.
  EXPECT_EQ(result.steps[4].noDataCells, 24);
  EXPECT_EQ(result.steps[4].cells, 40);
  // The cells with data are still judged: columns 24 and 25, at fractions
  // 0 and 1/4 of the step from 6000 to 5000 ft, over 100 m.
  EXPECT_NEAR(result.steps[4].leastClearanceFeet, 5750.0 - 100.0 / 0.3048, 1e-6);
  // A step that also dips below stays BELOW whatever data it lacks.
  const TerrainCheckResult strict = checkTerrain(sixPointRoute(), 6, true, 5500.0f, model);
  EXPECT_STREQ(verdictText(strict.steps[4].verdict), "BELOW");
}

TEST(TerrainCheck, ARouteEntirelyOffTheModelHasNoTerrainAtAll) {
  ScratchFolder folder;
  ModelGrid grid;
  grid.west = 20.0;
  writeModel("away.tif", grid, ModelBand{}, [](int, int) { return 0.0; });
  TerrainModel model({"away.tif"});
  const TerrainCheckResult result = checkTerrain(sixPointRoute(), 6, true, 2000.0f, model);
  EXPECT_EQ(result.noDataSteps, 5);
  for (const TerrainStepResult& step : result.steps) {
    EXPECT_FALSE(step.hasTerrain);
    EXPECT_EQ(step.noDataCells, step.cells);
  }
  EXPECT_EQ(result.leastStepIndex, -1);
}

// The profile: stations about one cell apart along each step (half a mile
// per step over cells of 364566.9/128 ft gives 2 stations), each with the
// highest terrain across the area.
TEST(TerrainCheck, TheProfileHoldsTheHighestTerrainOfEachStation) {
  ScratchFolder folder;
  writeMesaModel("mesa.tif", mesaUnderSteps3And4());
  TerrainModel model({"mesa.tif"});
  const TerrainCheckResult result = checkTerrain(sixPointRoute(), 6, true, 2000.0f, model);
  ASSERT_EQ(result.profile.size(), 10u);
  for (std::size_t i = 0; i < result.profile.size(); ++i) {
    const ProfileStation& station = result.profile[i];
    EXPECT_EQ(station.step, static_cast<int>(i / 2) + 1);
    EXPECT_NEAR(station.distanceNm, 0.125 + 0.25 * static_cast<double>(i), 1e-6);
    EXPECT_NEAR(station.pathFeet, 10000.0 - 250.0 - 500.0 * static_cast<double>(i), 1e-3);
    EXPECT_TRUE(station.hasTerrain);
    EXPECT_FALSE(station.noData);
  }
  // The mesa lies at the end of step 3 (column 20 at fraction 1) and at the
  // start of step 4 (fractions 0 and 1/4).
  std::vector<double> highest;
  for (const ProfileStation& station : result.profile) highest.push_back(station.highestTerrainFeet);
  EXPECT_EQ(highest, (std::vector<double>{0, 0, 0, 0, 0, 5500, 5500, 0, 0, 0}));
}

}  // namespace
}  // namespace orvek
