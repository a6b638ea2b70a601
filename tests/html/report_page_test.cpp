// The report page as a whole: read back through a strict HTML5 parser, it
// holds no outside reference, one step table row per step of the check with
// exactly the BELOW rows highlighted, every name and path escaped, and it is
// complete without a terrain check or a profile picture.
#include "html/report_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "html/page_facts.h"
#include "html/report_routes.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::eastboundTable;
using testing::fourStepTerrain;
using testing::PageFacts;
using testing::pageFactsOfText;
using testing::plainReportInput;

const std::vector<std::string> ALL_SECTIONS = {"plan-view", "profile-view", "route-figures",
                                               "step-table", "run-files"};

ReportPageInput fullInput(const TrackTable& table) {
  ReportPageInput input = plainReportInput(table);
  input.terrain = fourStepTerrain();
  ReliefPicture relief;
  relief.png = std::string("\x89PNG\r\n\x1a\n", 8) + "not drawn in these tests";
  relief.window.westDeg = 9.9;
  relief.window.eastDeg = 10.3;
  relief.window.southDeg = 0.3;
  relief.window.northDeg = 0.7;
  relief.colourScale = {{0.0, 98, 155, 88}, {5000.0, 232, 214, 150}, {10000.0, 245, 240, 235}};
  input.relief = relief;
  ReportWgs84Route wgs84;
  for (int p = 0; p < 5; ++p) wgs84.mainPath.push_back({0.5004, 10.0 + 0.05 * p});
  wgs84.largestDeviationFeet = 2980.0;
  wgs84.largestDeviationPoint = 5;
  input.wgs84 = wgs84;
  input.warnings = {"PATH_INPUT.txt, row 8, columns 56-70: a value without a decimal point"};
  return input;
}

TEST(ReportPageTest, ParsesAsHtml5WithoutOutsideReferences) {
  const TrackTable table = eastboundTable();
  const std::string page = reportPageText(fullInput(table));
  const PageFacts facts = pageFactsOfText(page);
  ASSERT_TRUE(facts.parsed) << facts.parseError;
  EXPECT_EQ(facts.outsideReferences, std::vector<std::string>{});
  EXPECT_EQ(facts.duplicateIds, std::vector<std::string>{});
  EXPECT_EQ(facts.sections, ALL_SECTIONS);
  // The picture of the relief is inside the page, as are the style and
  // the drawings.
  EXPECT_NE(page.find("href=\"data:image/png;base64,iVBORw0KGg"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
  EXPECT_EQ(page.find("@import"), std::string::npos);
  EXPECT_EQ(page.find("@font-face"), std::string::npos);
  EXPECT_EQ(page.find("<?xml"), std::string::npos);
  for (std::size_t at = 0; (at = page.find('\n', at)) != std::string::npos; ++at) {
    ASSERT_EQ(page[at - 1], '\r') << "a line without CR LF at byte " << at;
  }
}

// Hand-worked rows in the order of the check's CSV columns: least
// clearance and margin rounded down (1500.04 ft and -499.96 ft print as
// 1500.0 and -500.0), the terrain cells of a step without data empty.
TEST(ReportPageTest, StepTableHasOneRowPerStepWithExactlyTheBelowRowsHighlighted) {
  const TrackTable table = eastboundTable();
  const PageFacts facts = pageFactsOfText(reportPageText(fullInput(table)));
  ASSERT_TRUE(facts.parsed) << facts.parseError;
  struct Row {
    const char* id;
    const char* cssClass;
    const char* cells;
  };
  const Row expected[] = {
      {"step-1", "clear",
       "1|1|2|0.000|3.000|12000.0|11000.0|3000.0|0.510000|10.020000|8000.0|0.495000|10.025000|"
       "2000.0|6000.0|101|0|CLEAR"},
      {"step-2", "below",
       "2|2|3|3.000|6.000|11000.0|10000.0|8500.0|0.510000|10.070000|1500.0|0.495000|10.075000|"
       "2000.0|-500.0|102|0|BELOW"},
      {"step-3", "clear",
       "3|3|4|6.000|9.000|10000.0|10000.0|7999.9|0.510000|10.120000|2000.0|0.495000|10.125000|"
       "2000.0|0.0|103|0|CLEAR"},
      {"step-4", "no-data", "4|4|5|9.000|12.000|10000.0|10000.0|||||||2000.0||104|104|NO DATA"},
  };
  ASSERT_EQ(facts.rows.size(), std::size(expected));
  for (std::size_t i = 0; i < facts.rows.size(); ++i) {
    EXPECT_EQ(facts.rows[i].id, expected[i].id);
    EXPECT_EQ(facts.rows[i].cssClass, expected[i].cssClass) << expected[i].id;
    EXPECT_EQ(facts.rows[i].cells, expected[i].cells) << expected[i].id;
  }
  // Each step number leads to the step in the plan view, which leads back.
  for (const char* step : {"1", "2", "3", "4"}) {
    const std::string number = step;
    bool toPlan = false;
    bool toTable = false;
    for (const testing::PageLink& link : facts.links) {
      toPlan = toPlan || (link.href == "#plan-step-" + number && link.text == number);
      toTable = toTable || link.href == "#step-" + number;
    }
    EXPECT_TRUE(toPlan) << number;
    EXPECT_TRUE(toTable) << number;
    EXPECT_EQ(facts.texts.count("plan-step-" + number), 1u) << number;
  }
}

// The banner: the verdict, its details, the corridor checked and the
// warnings of the run.  A step counts among the steps without terrain data
// when any of its cells had none, a BELOW or CLEAR step too.
TEST(ReportPageTest, VerdictSaysWhatTheCheckFound) {
  const TrackTable table = eastboundTable();
  const std::string run = " Run of 2026-01-02 03:04:05 UTC \u00B7 ORVEK 1.04";
  const std::string corridor = " Corridor checked: the specified spherical path, 7291.3 ft to each "
                               "side of the path.";
  const std::string least = "Least margin -500.0 ft: clearance 1500.0 ft against 2000 ft required, "
                            "at step 2, 4.500 nm along the track (latitude 0.495000, longitude "
                            "10.075000).";
  const std::string clearLeast = "Least margin 0.0 ft: clearance 2000.0 ft against 2000 ft "
                                 "required, at step 3, 7.500 nm along the track (latitude "
                                 "0.495000, longitude 10.125000).";
  const std::string checkedLeast = "Least margin of the checked part 0.0 ft: clearance 2000.0 ft "
                                   "against 2000 ft required, at step 3, 7.500 nm along the track "
                                   "(latitude 0.495000, longitude 10.125000).";
  struct Case {
    std::vector<int> stepsKept;  // of the four; none at all: no terrain check
    bool terrain;
    std::vector<int> stepsWithSomeNoData;  // kept steps given 7 cells without data
    bool wgs84Corridor;
    std::size_t warnings;
    const char* cssClass;
    std::string text;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, true, {}, false, 0, "verdict below",
       "East_5 BELOW at step 2 Steps below their required clearance: 1 of 4. " + least +
           " 1 step without terrain data: step 4." + corridor + run},
      {{1, 2, 3, 4}, true, {2}, false, 1, "verdict below",
       "East_5 BELOW at step 2 Steps below their required clearance: 1 of 4. " + least +
           " 2 steps without terrain data: steps 2, 4." + corridor +
           " 1 warning: the answer used values as read." + run},
      {{1, 3}, true, {}, true, 2, "verdict clear",
       "East_5 CLEAR Every one of the 2 steps keeps its required clearance. " + clearLeast +
           " Corridor checked: the route on the WGS-84 ellipsoid (--wgs84), 7291.3 ft to each "
           "side of the path. 2 warnings: the answer used values as read." + run},
      {{1, 3}, true, {3}, false, 0, "verdict not-fully-checked",
       "East_5 NOT FULLY CHECKED 1 step without terrain data: step 3. No checked step lies below "
       "its required clearance. " + checkedLeast + corridor + run},
      {{1, 3, 4}, true, {}, false, 0, "verdict not-fully-checked",
       "East_5 NOT FULLY CHECKED 1 step without terrain data: step 4. No checked step lies below "
       "its required clearance. " + checkedLeast + corridor + run},
      {{}, true, {}, false, 0, "verdict not-fully-checked",
       "East_5 NOT FULLY CHECKED The route has fewer than two points: no step was checked." +
           corridor + run},
      {{}, false, {}, false, 1, "verdict not-checked",
       "East_5 no terrain check The run had no elevation model (--terrain): the clearance over "
       "the terrain is not known. 1 warning: the answer used values as read." + run},
  };
  for (const Case& c : cases) {
    ReportPageInput input = plainReportInput(table);
    if (c.terrain) {
      const ReportTerrain all = fourStepTerrain();
      ReportTerrain kept = all;
      kept.steps.clear();
      for (const int step : c.stepsKept) kept.steps.push_back(all.steps[static_cast<std::size_t>(step - 1)]);
      for (ReportStep& step : kept.steps) {
        if (std::count(c.stepsWithSomeNoData.begin(), c.stepsWithSomeNoData.end(), step.step) > 0) {
          step.noDataCells = 7;
        }
      }
      kept.wgs84Corridor = c.wgs84Corridor;
      input.terrain = kept;
    }
    input.warnings.assign(c.warnings, "a warning");
    const std::string page = reportPageText(input);
    const PageFacts facts = pageFactsOfText(page);
    ASSERT_TRUE(facts.parsed) << facts.parseError;
    EXPECT_EQ(facts.texts.at("verdict"), c.text) << c.cssClass;
    EXPECT_NE(page.find(std::string("<header id=\"verdict\" class=\"") + c.cssClass + "\">"),
              std::string::npos)
        << c.text;
  }
}

// With --corridor, a datum to name and --terrain-error: the banner's
// corridor sentence names the width, the heights' datum and the model
// error, the check's table has a row for each; a datum naming a file with
// markup characters stays text.  Without a datum to name, the error alone.
TEST(ReportPageTest, BannerAndTableNameTheCorridorTheDatumAndTheError) {
  const TrackTable table = eastboundTable();
  ReportPageInput input = plainReportInput(table);
  input.terrain = fourStepTerrain();
  input.terrain->corridorWidthNm = 5.0;
  input.terrain->corridor = "5.000 nm (9.260 km) each side of the main path, from point 1";
  input.terrain->heightDatum = "a<&>.tif: ellipsoidal (WGS 84), converted to heights above the "
                               "EGM96 geoid; b.tif: no vertical datum stated, taken as above "
                               "mean sea level";
  input.terrain->terrainErrorFeet = 53.0f;
  const std::string page = reportPageText(input);
  EXPECT_NE(page.find("<p class=\"verdict-corridor\">Corridor checked: the specified spherical "
                      "path, 5.000 nm (9.260 km) each side of the main path, from point 1. "
                      "Terrain heights: a&lt;&amp;&gt;.tif: ellipsoidal (WGS 84), converted to "
                      "heights above the EGM96 geoid; b.tif: no vertical datum stated, taken as "
                      "above mean sea level; model error 53 ft added to every height.</p>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><th scope=\"row\">Corridor</th><td>5.000 nm (9.260 km) each side of "
                      "the main path, from point 1</td></tr>\r\n"
                      "<tr><th scope=\"row\">Corridor path</th><td>the specified spherical "
                      "path</td></tr>\r\n"
                      "<tr><th scope=\"row\">Terrain heights</th><td>a&lt;&amp;&gt;.tif: "
                      "ellipsoidal (WGS 84), converted to heights above the EGM96 geoid; b.tif: "
                      "no vertical datum stated, taken as above mean sea level</td></tr>\r\n"
                      "<tr><th scope=\"row\">Terrain error</th><td>model error 53 ft added to "
                      "every height</td></tr>\r\n"),
            std::string::npos);
  EXPECT_TRUE(pageFactsOfText(page).parsed);

  input.terrain->heightDatum.clear();
  input.terrain->terrainErrorFeet = 0.5f;
  const std::string errorOnly = reportPageText(input);
  EXPECT_NE(errorOnly.find("from point 1. Terrain heights: model error 0.5 ft added to every "
                           "height.</p>\r\n"),
            std::string::npos);
  EXPECT_EQ(errorOnly.find(">Terrain heights<"), std::string::npos);
}

// A run name, input paths, a model path, a warning and a file name holding
// < & > " ' come out as entities in the text and percent-encoded in links;
// the parser reads back the names as given.
TEST(ReportPageTest, NamesAndPathsAreEscaped) {
  const std::string odd = "<b>&\"'";
  const TrackTable table = eastboundTable();
  ReportPageInput input = fullInput(table);
  input.identity.runName = "Run" + odd;
  input.identity.inputs[0].fullPath = "/runs/" + odd + "/PATH_INPUT.txt";
  input.terrain->modelFiles = {"/models/" + odd + ".tif"};
  input.warnings = {"warning about " + odd};
  input.otherFiles = {{"OrvekOUT_Run" + odd + ".kml", "the paths for " + odd}};
  const std::string page = reportPageText(input);
  EXPECT_EQ(page.find(odd), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  const std::string escaped = "&lt;b&gt;&amp;&quot;&apos;";
  EXPECT_NE(page.find("<title>ORVEK report: Run" + escaped + "</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>Run" + escaped + "</h1>"), std::string::npos);
  EXPECT_NE(page.find("/runs/" + escaped + "/PATH_INPUT.txt"), std::string::npos);
  EXPECT_NE(page.find("/models/" + escaped + ".tif"), std::string::npos);
  EXPECT_NE(page.find("<li>warning about " + escaped + "</li>"), std::string::npos);
  EXPECT_NE(page.find("<title>Plan view of Run" + escaped + "</title>"), std::string::npos);

  const PageFacts facts = pageFactsOfText(page);
  ASSERT_TRUE(facts.parsed) << facts.parseError;
  EXPECT_EQ(facts.outsideReferences, std::vector<std::string>{});
  bool linked = false;
  for (const testing::PageLink& link : facts.links) {
    if (link.text != "OrvekOUT_Run" + odd + ".kml") continue;
    EXPECT_EQ(link.href, "OrvekOUT_Run%3Cb%3E%26%22%27.kml");
    linked = true;
  }
  EXPECT_TRUE(linked);
  EXPECT_EQ(facts.texts.at("verdict").rfind("Run" + odd + " BELOW", 0), 0u) << facts.texts.at("verdict");
}

// Without --terrain and without --profile: the plan view and the profile
// are there, without terrain, and every part of the page says what it has.
TEST(ReportPageTest, PageWithoutTerrainOrProfileIsComplete) {
  const TrackTable table = eastboundTable();
  ReportPageInput input = plainReportInput(table);
  input.otherFiles = {{"allTracks.txt", "the input echo and the four paths"}};
  const std::string page = reportPageText(input);
  const PageFacts facts = pageFactsOfText(page);
  ASSERT_TRUE(facts.parsed) << facts.parseError;
  EXPECT_EQ(facts.sections, ALL_SECTIONS);
  EXPECT_EQ(facts.outsideReferences, std::vector<std::string>{});
  EXPECT_TRUE(facts.rows.empty());
  EXPECT_EQ(facts.texts.count("plan-main-path"), 1u);
  EXPECT_EQ(facts.texts.count("plan-steps"), 0u);
  EXPECT_EQ(facts.texts.count("plan-relief"), 0u);
  EXPECT_EQ(facts.texts.count("test-profile"), 1u);
  EXPECT_EQ(facts.texts.count("strip-drawing"), 0u);
  EXPECT_NE(page.find("No terrain check in this run: run with --terrain to see the least "
                      "clearance along the track against the required clearance."),
            std::string::npos);
  EXPECT_NE(page.find("No terrain check in this run: run with --terrain FILE to check every step "
                      "against an elevation model."),
            std::string::npos);
  bool linked = false;
  for (const testing::PageLink& link : facts.links) {
    linked = linked || (link.href == "allTracks.txt" && link.text == "allTracks.txt");
  }
  EXPECT_TRUE(linked);
}

// Printed on A4 landscape: the plan and the profile each on a page, the
// step table's header repeated on every page it runs over.
TEST(ReportPageTest, PrintRulesAskForA4LandscapePages) {
  const TrackTable table = eastboundTable();
  const std::string page = reportPageText(plainReportInput(table));
  for (const char* rule : {"@page { size: A4 landscape;", "@media print {",
                           "thead { display: table-header-group; }",
                           "#plan-view { break-inside: avoid; }",
                           "#profile-view { break-before: page; break-inside: avoid; }",
                           "#route-figures { break-before: page; }"}) {
    EXPECT_NE(page.find(rule), std::string::npos) << rule;
  }
}

TEST(ReportPageTest, FileNameKeepsTheRunNameWithoutTrailingBlanks) {
  EXPECT_EQ(reportPageFileName("Oxygen_12min_West     "), "OrvekREPORT_Oxygen_12min_West.html");
  EXPECT_EQ(reportPageFileName("a<b"), "OrvekREPORT_a<b.html");
}

}  // namespace
}  // namespace orvek
