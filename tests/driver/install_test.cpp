// `cmake --install` puts both programs into <prefix>/bin, and the installed
// `orvek` hands a run with --terrain to the `orvek-terrain` beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "program_run.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::shell;
using testing::testData;
using testing::writeFile;


TEST(Install, PutsBothProgramsIntoBinAndTheInstalledOneChecksTerrain) {
  testing::ScratchFolder prefix;
  ASSERT_EQ(shell("cmake --install '" + std::string(ORVEK_BUILD_DIR) + "' --prefix '" +
                  prefix.path().string() + "'"),
            0);
  const fs::path orvek = prefix.path() / "bin" / "orvek";
  ASSERT_TRUE(fs::exists(orvek));
  ASSERT_TRUE(fs::exists(prefix.path() / "bin" / "orvek-terrain"));

  // Flat ground at 500 m under the whole sample route and its splay.
  testing::ScratchFolder run;
  ASSERT_EQ(shell("gdal_create -of GTiff -outsize 200 150 -bands 1 -ot Float32 -burn 500 "
                  "-a_srs EPSG:4326 -a_ullr -79 0.5 -77 -1 '" +
                  (run.path() / "flat.tif").string() + "'"),
            0)
      << "gdal_create (package gdal-bin) must be installed";
  for (const char* name : {"PATH_INPUT.txt", "TURN_INPUT.txt"}) {
    writeFile(run.path() / name, readFile(testData(std::string("golden/sample/") + name)));
  }
  const testing::ProgramRun result =
      testing::runProgram(run.path(), "", {"--name", "Installed", "--no-wait", "--terrain", "flat.tif"},
                          std::chrono::seconds(120), orvek.string());
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  EXPECT_TRUE(fs::exists(run.path() / "OrvekTERRAIN_Installed.kml"));
  // The sample run's report, under this run's name.
  std::string report = readFile(testData("golden/sample/allTracks.txt"));
  const std::string sampleName = "Oxygen_12min_West";
  report.replace(report.find(sampleName), sampleName.size(), "Installed");
  EXPECT_TRUE(testing::sameText(readFile(run.path() / "allTracks.txt"), report));
}

}  // namespace
}  // namespace orvek
