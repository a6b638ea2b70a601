// Whole runs with --corridor and --terrain-error: every output names the
// corridor, the datum of the model's heights and the model error, and a
// run without the options names none of them beyond the table's datum line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route_runs.h"

namespace orvek {
namespace {

using namespace route_runs;

// 5 nm is 9.260 km at 1.852 km per nautical mile; the corridor lines in the table, console, SVG
// footer and report all embed this same text.
const std::string CORRIDOR_5_NM = "5.000 nm (9.260 km) each side of the main path, from point 1";
const std::string NO_DATUM = "no vertical datum stated, taken as above mean sea level";

// Whether the text holds the line whole, ended by CR LF.
bool holdsLine(const std::string& text, const std::string& line) {
  // Both ends are anchored, so a longer line that merely contains `line` does not match, and a
  // match needs a line feed before it.
  return text.find("\n" + line + "\r\n") != std::string::npos;
}

TEST_F(RouteChecksTest, EveryOutputNamesTheCorridorTheDatumAndTheModelError) {
  writeSampleRouteModel(folder.path() / "peak.tif", 4700.0);
  // The model error is given as 53 and must come back as "53 ft" in both the table and the report.
  const ProgramRun result = run({"--terrain", "peak.tif", "--corridor", "5", "--terrain-error",
                                 "53", "--profile", "--report", "--no-wait"});
  // On failure, the program's error text is printed beside the status.
  EXPECT_EQ(result.exitStatus, 3) << result.errors;
  expectGoldenOutputs();
  const std::string table = readFile(folder.path() / TERRAIN_TABLE);
  for (const std::string& line :
       {"Height datum:        " + NO_DATUM,
        std::string("Terrain error:       model error 53 ft added to every height"),
        "Corridor:            " + CORRIDOR_5_NM}) {
    EXPECT_TRUE(holdsLine(table, line)) << line;
  }
  // The console line begins with a space right after the line feed.
  EXPECT_TRUE(holdsLine(result.console, " Corridor checked: the specified path, " + CORRIDOR_5_NM))
      << result.console;
  const std::string kml = readFile(folder.path() / TERRAIN_KML);
  EXPECT_TRUE(holdsLine(kml, "    <name>CORRIDOR</name>"));
  EXPECT_TRUE(holdsLine(kml, "      <name>corridor step_63</name>"));
  const std::string svg = readFile(folder.path() / PROFILE_SVG);
  // The footer carries the corridor and the height datum on one line, split by " | ", but not the
  // model error.
  EXPECT_TRUE(holdsLine(svg, "<text id=\"footer-check\" x=\"90.00\" y=\"588.00\" font-size=\"11\" "
                             "fill=\"#555555\">corridor " + CORRIDOR_5_NM + " | heights: " +
                             NO_DATUM + "</text>"));
  const std::string page = readFile(folder.path() / "OrvekREPORT_Oxygen_12min_West.html");
  // The report alone calls the path "spherical", and it is the only output here that holds the
  // datum and the model error in one sentence.
  EXPECT_TRUE(holdsLine(page, "<p class=\"verdict-corridor\">Corridor checked: the specified "
                              "spherical path, " + CORRIDOR_5_NM + ". Terrain heights: " +
                              NO_DATUM + "; model error 53 ft added to every height.</p>"));
  EXPECT_NE(page.find("<path id=\"plan-corridor\""), std::string::npos);

  // Without the options: the datum in the table only.
  const ProgramRun plain = run({"--terrain", "peak.tif", "--profile", "--report", "--no-wait"});
  EXPECT_EQ(plain.exitStatus, 3) << plain.errors;
  // This second run writes over the same files in the folder, so these reads see only its outputs.
  EXPECT_TRUE(holdsLine(readFile(folder.path() / TERRAIN_TABLE), "Height datum:        " + NO_DATUM));
  EXPECT_FALSE(holdsLine(readFile(folder.path() / TERRAIN_TABLE),
                         "Corridor:            " + CORRIDOR_5_NM));
  EXPECT_EQ(readFile(folder.path() / PROFILE_SVG).find("footer-check"), std::string::npos);
  EXPECT_EQ(readFile(folder.path() / TERRAIN_KML).find("CORRIDOR"), std::string::npos);
  const std::string plainPage = readFile(folder.path() / "OrvekREPORT_Oxygen_12min_West.html");
  EXPECT_EQ(plainPage.find("Terrain heights"), std::string::npos);
  // The console line must end right after "path", with no corridor figure after it.
  EXPECT_TRUE(holdsLine(plain.console, " Corridor checked: the specified path"));
}

}  // namespace
}  // namespace orvek
