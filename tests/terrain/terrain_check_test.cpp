// The terrain check on small models with terrain worked by hand, on the
// grid of terrain_models.h: "column 20.5" is exactly the centre of column 20.
#include "terrain/terrain_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "terrain_models.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::checkTableRoute;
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
  const TerrainCheckResult result = checkTableRoute(sixPointRoute(), 6, true, 2000.0f, model);

  EXPECT_EQ(verdicts(result),
            (std::vector<std::string>{"CLEAR", "CLEAR", "BELOW", "BELOW", "CLEAR"}));
  // The path over a cell is taken at its lowest, at the corner furthest
  // along the step.  Off the mesa the least clearance is at the lower end,
  // point N + 1, over ground at 0: 10000 - 1000 N.  Step 3 meets the mesa
  // in column 20, whose far corners lie beyond point 4 (7000 ft): 7000 - 5500.
  // Step 4 meets it in column 20 (fractions -1/8 to 1/8 of the step) and
  // column 21 (1/8 to 3/8): 7000 - 3/8 x 1000 - 5500.
  const double least[] = {9000.0, 8000.0, 1500.0, 1125.0, 5000.0};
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
  EXPECT_EQ(result.decisiveStepIndex, 3);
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
    const TerrainCheckResult result = checkTableRoute(sixPointRoute(), 6, true, 2000.0f, model);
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
    const TerrainCheckResult result = checkTableRoute(route, 2, splayOn, 2000.0f, model);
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
      // 7500 ft under point 1 falling to 0 under point 2; the path over a
      // cell at its far corners, f + 1/16 (clamped): clearance
      // 10000 - 4000 (f + 1/16) - 7500 (1 - f) = 2250 + 3500 f, least 2250
      // at f = 0.  The altitude of the lower end (6000) would put it 1500 ft
      // below.
      {"falling ground",
       [&](int c, int r) { return inStep(c, r) ? 7500.0 * (1.0 - fraction(c)) : 0.0; }, "CLEAR",
       2250.0},
      // 0 under point 1 rising to 5000 ft under point 2: clearance
      // 10000 - 4000 min(f + 1/16, 1) - 5000 f, least 1000 at f = 1.  The
      // altitude of the upper end (10000) would clear it by 5000 ft.
      {"rising ground", [&](int c, int r) { return inStep(c, r) ? 5000.0 * fraction(c) : 0.0; },
       "BELOW", 1000.0},
  };
  const TrackTable route = eastboundRoute(latitudeOfRow(32.0f), longitudeOfColumn(8.5f),
                                          8.0f * CELL, 3.5f * CELL, {10000.0f, 6000.0f}, 6000.0f);
  for (const Case& test : cases) {
    ScratchFolder folder;
    writeModel("slope.tif", ModelGrid{}, ModelBand{GDT_Float32, "ft", {}}, test.terrain);
    TerrainModel model({"slope.tif"});
    const TerrainCheckResult result = checkTableRoute(route, 2, true, 2000.0f, model);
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
  // Step 4 has least clearance 1125 ft.
  const std::pair<float, const char*> cases[] = {
      {1125.0f, "CLEAR"}, {1126.0f, "BELOW"}, {0.0f, "CLEAR"}, {3000.0f, "BELOW"}};
  for (const auto& [clearance, verdict] : cases) {
    const TerrainCheckResult result = checkTableRoute(sixPointRoute(), 6, true, clearance, model);
    EXPECT_STREQ(verdictText(result.steps[3].verdict), verdict) << clearance;
    EXPECT_DOUBLE_EQ(result.steps[3].marginFeet, 1125.0 - double{clearance});
  }
}

TEST(TerrainCheck, ARouteOfOnePointOrNoneHasNoStep) {
  ScratchFolder folder;
  writeMesaModel("mesa.tif", mesaUnderSteps3And4());
  TerrainModel model({"mesa.tif"});
  for (const int points : {0, 1}) {
    const TerrainCheckResult result =
        checkTableRoute(sixPointRoute(), points, true, 2000.0f, model);
    EXPECT_TRUE(result.steps.empty());
    EXPECT_TRUE(result.profile.empty());
    EXPECT_EQ(result.decisiveStepIndex, -1);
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
  const TerrainCheckResult result = checkTableRoute(sixPointRoute(), 6, true, 2000.0f, model);
  EXPECT_EQ(verdicts(result),
            (std::vector<std::string>{"CLEAR", "NO DATA", "CLEAR", "CLEAR", "NO DATA"}));
  EXPECT_EQ(result.steps[1].noDataCells, 1);
  // Columns 26-28 of rows 28-35 lie outside.
  EXPECT_EQ(result.steps[4].noDataCells, 24);
  EXPECT_EQ(result.steps[4].cells, 40);
  // The cells with data are still judged: columns 24 and 25, whose far
  // corners lie 1/8 and 3/8 along the step from 6000 to 5000 ft, over 100 m.
  EXPECT_NEAR(result.steps[4].leastClearanceFeet, 5625.0 - 100.0 / 0.3048, 1e-6);
  // A step that also dips below stays BELOW whatever data it lacks.
  const TerrainCheckResult strict = checkTableRoute(sixPointRoute(), 6, true, 5500.0f, model);
  EXPECT_STREQ(verdictText(strict.steps[4].verdict), "BELOW");
}

TEST(TerrainCheck, ARouteEntirelyOffTheModelHasNoTerrainAtAll) {
  ScratchFolder folder;
  ModelGrid grid;
  grid.west = 20.0;
  writeModel("away.tif", grid, ModelBand{}, [](int, int) { return 0.0; });
  TerrainModel model({"away.tif"});
  const TerrainCheckResult result = checkTableRoute(sixPointRoute(), 6, true, 2000.0f, model);
  EXPECT_EQ(result.noDataSteps, 5);
  for (const TerrainStepResult& step : result.steps) {
    EXPECT_FALSE(step.hasTerrain);
    EXPECT_EQ(step.noDataCells, step.cells);
  }
  EXPECT_EQ(result.decisiveStepIndex, -1);
}

// The profile: stations about one cell apart along each step (half a mile
// per step over cells of 364566.9/128 ft gives 2 stations), each with the
// highest terrain across the area.
TEST(TerrainCheck, TheProfileHoldsTheHighestTerrainOfEachStation) {
  ScratchFolder folder;
  writeMesaModel("mesa.tif", mesaUnderSteps3And4());
  TerrainModel model({"mesa.tif"});
  const TerrainCheckResult result = checkTableRoute(sixPointRoute(), 6, true, 2000.0f, model);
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

// One step from column 8 to column 16 (cell edges) along row 32 over flat
// ground at 0 but for one cell at 2004 ft.  Cell 15 spans fractions 7/8 to 1
// of the step, cell 8 fractions 0 to 1/8; the path over a cell is taken at
// its lowest there.  Descending from 4096 to 4000 ft over cell 15, the path
// is at 4006 ft over its centre (2002 ft clear) but at 4000 ft over its far
// corners: 1996 ft, below the 2000 ft required.
TEST(TerrainCheck, ThePathOverACellIsTakenAtItsLowest) {
  struct Case {
    float fromFeet, toFeet;
    int column;
    const char* verdict;
    double leastClearance;
    double leastAlong;  // fraction of the step where the path is lowest over the cell
  };
  const Case cases[] = {
      {4096.0f, 4000.0f, 15, "BELOW", 4000.0 - 2004.0, 1.0},
      {4096.0f, 4000.0f, 8, "CLEAR", 4096.0 - 96.0 / 8.0 - 2004.0, 1.0 / 8.0},
      {4000.0f, 4096.0f, 8, "BELOW", 4000.0 - 2004.0, 0.0},
      {4000.0f, 4096.0f, 15, "CLEAR", 4000.0 + 96.0 * 7.0 / 8.0 - 2004.0, 7.0 / 8.0},
      {4000.0f, 4000.0f, 15, "BELOW", 4000.0 - 2004.0, 15.0 / 16.0},  // level: at the centre
  };
  for (const Case& test : cases) {
    ScratchFolder folder;
    writeMesaModel("cell.tif", {test.column, test.column, 32, 32, 2004.0});
    TerrainModel model({"cell.tif"});
    const TrackTable route = eastboundRoute(latitudeOfRow(32.0f), longitudeOfColumn(8.0f),
                                            8.0f * CELL, 3.5f * CELL,
                                            {test.fromFeet, test.toFeet}, 6000.0f);
    const TerrainCheckResult result = checkTableRoute(route, 2, true, 2000.0f, model);
    const std::string where = std::to_string(test.fromFeet) + " to " +
                              std::to_string(test.toFeet) + " ft over column " +
                              std::to_string(test.column);
    ASSERT_EQ(result.steps.size(), 1u);
    const TerrainStepResult& step = result.steps[0];
    EXPECT_STREQ(verdictText(step.verdict), test.verdict) << where;
    EXPECT_NEAR(step.leastClearanceFeet, test.leastClearance, 1e-9) << where;
    // The place is the cell's centre; the picture's mark where the path is
    // lowest over it.
    EXPECT_DOUBLE_EQ(step.leastPlace.longitudeDeg, 10.0 + (test.column + 0.5) / 128.0) << where;
    EXPECT_DOUBLE_EQ(step.leastPlace.latitudeDeg, 1.0 - 32.5 / 128.0) << where;
    EXPECT_NEAR(step.leastNm, test.leastAlong * 6000.0 / 6076.1157, 1e-9) << where;
    EXPECT_NEAR(step.leastPathFeet - step.leastClearanceFeet, 2004.0, 1e-9) << where;
  }
}

// The six-point route made level from point 2 to point 3 at 8000 ft, over a
// plateau at 6500 ft under that step alone (columns 13-15: steps 1 and 3
// end and begin in columns 12 and 16).  The level step keeps the level
// clearance, every other step the clearance.
TEST(TerrainCheck, ALevelStepKeepsTheLevelClearance) {
  ScratchFolder folder;
  writeMesaModel("plateau.tif", {13, 15, 28, 35, 6500.0});
  TerrainModel model({"plateau.tif"});
  const TrackTable table =
      eastboundRoute(latitudeOfRow(32.0f), longitudeOfColumn(8.5f), 4.0f * CELL, 3.5f * CELL,
                     {9000.0f, 8000.0f, 8000.0f, 7000.0f, 6000.0f, 5000.0f}, 3038.05785f);
  const TerrainRoute route = terrainRouteOf(table, 6, true);
  struct Case {
    TerrainRequirements requirements;
    const char* levelVerdict;
    double levelMargin;
  };
  const Case cases[] = {
      {{2000.0f, 1000.0f}, "CLEAR", 500.0},
      {{2000.0f, 2000.0f}, "BELOW", -500.0},
      {{1000.0f, 2000.0f}, "BELOW", -500.0},
  };
  for (const Case& test : cases) {
    const TerrainCheckResult result = checkTerrain(route, test.requirements, model);
    const std::string where = std::to_string(test.requirements.levelClearanceFeet);
    ASSERT_EQ(result.steps.size(), 5u);
    for (const TerrainStepResult& step : result.steps) {
      EXPECT_EQ(step.level, step.step == 2) << where << " step " << step.step;
      EXPECT_EQ(step.requiredFeet, step.level ? test.requirements.levelClearanceFeet
                                              : test.requirements.clearanceFeet)
          << where << " step " << step.step;
    }
    const TerrainStepResult& level = result.steps[1];
    EXPECT_DOUBLE_EQ(level.leastClearanceFeet, 1500.0) << where;
    EXPECT_STREQ(verdictText(level.verdict), test.levelVerdict) << where;
    EXPECT_DOUBLE_EQ(level.marginFeet, test.levelMargin) << where;
    // The clearance plane of the drawn area lies the step's requirement
    // below the path.
    for (const AreaCorner& corner : level.area) {
      EXPECT_DOUBLE_EQ(corner.clearancePlaneFeet, 8000.0 - level.requiredFeet) << where;
    }
    EXPECT_EQ(result.belowSteps, std::string(test.levelVerdict) == "BELOW" ? 1 : 0) << where;
  }
}

// With two requirements the step that decides the route is the one of
// least margin: the level step over the plateau at 6900 ft clears it by
// 1100 ft (100 ft more than its 1000), while step 4 passes 2050 ft over a
// block at 4075 ft in column 23 (its path lowest 7/8 along, at 6125 ft):
// 50 ft more than its 2000.
TEST(TerrainCheck, TheStepOfLeastMarginDecidesTheRoute) {
  ScratchFolder folder;
  writeModel("two.tif", ModelGrid{}, ModelBand{GDT_Float32, "ft", {}}, [](int c, int r) {
    if (c >= 13 && c <= 15 && r >= 28 && r <= 35) return 6900.0;
    if (c == 23 && r == 32) return 4075.0;
    return 0.0;
  });
  TerrainModel model({"two.tif"});
  const TrackTable table =
      eastboundRoute(latitudeOfRow(32.0f), longitudeOfColumn(8.5f), 4.0f * CELL, 3.5f * CELL,
                     {9000.0f, 8000.0f, 8000.0f, 7000.0f, 6000.0f, 5000.0f}, 3038.05785f);
  const TerrainCheckResult result =
      checkTerrain(terrainRouteOf(table, 6, true), {2000.0f, 1000.0f}, model);
  EXPECT_EQ(result.clearSteps, 5);
  EXPECT_DOUBLE_EQ(result.steps[1].leastClearanceFeet, 1100.0);
  EXPECT_DOUBLE_EQ(result.steps[1].marginFeet, 100.0);
  EXPECT_DOUBLE_EQ(result.steps[3].leastClearanceFeet, 2050.0);
  EXPECT_DOUBLE_EQ(result.steps[3].marginFeet, 50.0);
  EXPECT_EQ(result.decisiveStepIndex, 3);
}

// The exit status of the check: 3 when a step is BELOW, else 4 when the
// route was not checked whole (a step without data, fewer than two points),
// else 0.
TEST(TerrainCheck, TheExitStatusSaysWhetherTheRouteFailsOrWasNotCheckedWhole) {
  ScratchFolder folder;
  writeMesaModel("mesa.tif", mesaUnderSteps3And4());
  ModelGrid half;
  half.columns = 26;  // step 5 runs off its east edge
  writeModel("half.tif", half, ModelBand{}, [](int, int) { return 0.0; });
  TerrainModel mesa({"mesa.tif"});
  TerrainModel halfCovered({"half.tif"});
  struct Case {
    TerrainModel* model;
    int points;
    float clearanceFeet;
    bool fullyChecked;
    int exitStatus;
  };
  const Case cases[] = {
      {&mesa, 6, 2000.0f, true, 3},        {&mesa, 6, 1000.0f, true, 0},
      {&halfCovered, 6, 2000.0f, false, 4}, {&halfCovered, 6, 5700.0f, false, 3},
      {&mesa, 1, 2000.0f, false, 4},       {&mesa, 0, 2000.0f, false, 4},
      {&mesa, 2, 2000.0f, true, 0},
  };
  for (const Case& test : cases) {
    const TerrainCheckResult result =
        checkTableRoute(sixPointRoute(), test.points, true, test.clearanceFeet, *test.model);
    const std::string where = std::to_string(test.points) + " points, " +
                              std::to_string(test.clearanceFeet) + " ft";
    EXPECT_EQ(result.pointCount, test.points) << where;
    EXPECT_EQ(result.fullyChecked(), test.fullyChecked) << where;
    EXPECT_EQ(result.exitStatus(), test.exitStatus) << where;
  }
}

// A route of 200 points 10,000 ft apart over a model of cells of 2.5E-7
// degree (about 0.09 ft): the stations are 995 ft long (1/2000 of the
// route's 1,990,000 ft), 11 to a step, however small the cells.
TEST(TerrainCheck, TheProfileKeepsABoundedNumberOfStations) {
  ScratchFolder folder;
  ModelGrid fine;
  fine.columns = fine.rows = 400;
  fine.cellWidth = fine.cellHeight = 2.5e-7;
  fine.west = 10.1;
  fine.north = 0.7500001;
  writeModel("fine.tif", fine, ModelBand{}, [](int, int) { return 100.0; });
  TerrainModel model({"fine.tif"});
  std::vector<float> altitudes;
  for (int p = 0; p < MAX_POINTS; ++p) {
    altitudes.push_back(30000.0f - 100.0f * static_cast<float>(p));
  }
  const TrackTable table = eastboundRoute(0.75f, 10.0f, 10000.0f / 364566.9f, 3.5f * CELL,
                                          altitudes, 10000.0f);
  const TerrainCheckResult result = checkTableRoute(table, MAX_POINTS, true, 2000.0f, model);
  ASSERT_EQ(result.steps.size(), 199u);
  EXPECT_EQ(result.profile.size(), 199u * 11u);
  EXPECT_LE(result.profile.size(),
            static_cast<std::size_t>(PROFILE_STATIONS_PER_ROUTE) + result.steps.size());
  // The model lies under the route: its 160,000 cells are checked.
  std::int64_t withData = 0;
  for (const TerrainStepResult& step : result.steps) withData += step.cells - step.noDataCells;
  EXPECT_EQ(withData, 160000);
}

// A model of 4 x 4 cells of 1E-9 degree under step 3 of the six-point route:
// the step's area spans some 3E7 columns and 5.5E7 rows of such cells.  The
// cells outside the model are counted without visiting their rows, exactly
// as a rectangle's cells are counted: the whole columns and rows it touches.
// The model's corner is set off the area's edges by 0.3 and 0.6 of a cell.
TEST(TerrainCheck, ACorridorFarLargerThanTheModelIsCountedWithoutVisitingItsRows) {
  ScratchFolder folder;
  ModelGrid tiny;
  tiny.columns = tiny.rows = 4;
  tiny.cellWidth = tiny.cellHeight = 1e-9;
  tiny.west = 10.0 + 18.5 / 128.0 + 0.3e-9;
  tiny.north = 1.0 - 32.0 / 128.0 + 0.6e-9;
  writeModel("tiny.tif", tiny, ModelBand{}, [](int, int) { return 0.0; });
  TerrainModel model({"tiny.tif"});
  const TerrainCheckResult result = checkTableRoute(sixPointRoute(), 6, true, 2000.0f, model);
  // Step 3: longitudes 10 + 16.5/128 to 10 + 20.5/128, 2/128 degree either
  // side of the model's corner, latitudes 1 - 28.5/128 to 1 - 35.5/128,
  // 3.5/128 degree either side.
  auto touched = [](double low, double high) {
    return static_cast<std::int64_t>(std::floor(high)) -
           static_cast<std::int64_t>(std::ceil(low)) + 2;
  };
  const double halfWidth = 2.0 / 128.0 / 1e-9;
  const double halfHeight = 3.5 / 128.0 / 1e-9;
  const std::int64_t columns = touched(-halfWidth - 0.3, halfWidth - 0.3);
  const std::int64_t rows = touched(-halfHeight + 0.6, halfHeight + 0.6);
  const TerrainStepResult& step = result.steps[2];
  EXPECT_EQ(step.cells, columns * rows);
  EXPECT_EQ(step.noDataCells, columns * rows - 16);
  EXPECT_TRUE(step.hasTerrain);
  EXPECT_STREQ(verdictText(step.verdict), "NO DATA");
  // The other steps lie beside the model, every cell without data.
  for (const std::size_t i : {0u, 1u, 3u, 4u}) {
    EXPECT_EQ(result.steps[i].noDataCells, result.steps[i].cells) << "step " << i + 1;
    EXPECT_GT(result.steps[i].cells, 1000000000000000) << "step " << i + 1;
  }
}

// --terrain-error 53: every cell's height taken 53 ft higher, so every
// margin 53.0 ft less; the mesa's step 4 (least clearance 1125 ft) against
// 1085 ft keeps a margin of 40 ft, and goes BELOW with the allowance.  The
// highest terrain stays the model's.
TEST(TerrainCheck, TheTerrainErrorMovesEveryMarginByItself) {
  ScratchFolder folder;
  writeMesaModel("mesa.tif", mesaUnderSteps3And4());
  TerrainModel model({"mesa.tif"});
  const TerrainRoute route = terrainRouteOf(sixPointRoute(), 6, true);
  const TerrainCheckResult plain = checkTerrain(route, {1085.0f, 1085.0f, 0.0f}, model);
  const TerrainCheckResult allowed = checkTerrain(route, {1085.0f, 1085.0f, 53.0f}, model);
  ASSERT_EQ(plain.steps.size(), 5u);
  ASSERT_EQ(allowed.steps.size(), 5u);
  EXPECT_EQ(allowed.requirements.terrainErrorFeet, 53.0f);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(allowed.steps[i].marginFeet - plain.steps[i].marginFeet, -53.0, 1e-9) << i;
    EXPECT_EQ(allowed.steps[i].highestTerrainFeet, plain.steps[i].highestTerrainFeet) << i;
  }
  EXPECT_NEAR(plain.steps[3].marginFeet, 40.0, 1e-9);
  EXPECT_EQ(verdicts(plain),
            (std::vector<std::string>{"CLEAR", "CLEAR", "CLEAR", "CLEAR", "CLEAR"}));
  EXPECT_EQ(verdicts(allowed),
            (std::vector<std::string>{"CLEAR", "CLEAR", "CLEAR", "BELOW", "CLEAR"}));
}

}  // namespace
}  // namespace orvek
