// Runs of the built program with the terrain check that are stopped: a stop
// signal while the check's files take their names, and inputs beside the
// model that would hold the run up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/program_run.h"
#include "driver/signal_run.h"
#include "route_runs.h"
#include "terrain_models.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::ModelBand;
using testing::readFile;
using testing::ScratchFolder;
using testing::testData;
using testing::writeFile;

const std::string RUN_NAME_INPUT = "Oxygen_12min_West\n\n";
const std::string TERRAIN_PROGRAM = ORVEK_BUILD_DIR "/orvek-terrain";
const std::vector<std::string> TERRAIN_FILES = {"OrvekTERRAIN_Oxygen_12min_West.csv",
                                                "OrvekTERRAIN_Oxygen_12min_West.txt",
                                                "OrvekTERRAIN_Oxygen_12min_West.kml"};

// The sample route's inputs and a model over it: ground at 500 m, cells of
// 0.01 degree.
void writeRouteAndModel(const fs::path& folder) {
  for (const char* name : {"PATH_INPUT.txt", "TURN_INPUT.txt"}) {
    writeFile(folder / name, readFile(testData(std::string("golden/sample/") + name)));
  }
  testing::writeModel((folder / "model.tif").string(), route_runs::sampleRouteGrid(), ModelBand{},
                      [](int, int) { return 500.0; });
}

// The files of the folder whose names begin with a dot: temporary files.
std::vector<std::string> hiddenNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const std::string& name : testing::namesIn(folder)) {
    if (name.front() == '.') names.push_back(name);
  }
  return names;
}

// A stop signal as any of the check's three files takes its name is held
// off until all three have their names: the run then ends with the signal
// and leaves the three new files, never a new one beside earlier ones.
TEST(TerrainStops, AStopAtEachRenameOfTheTerrainFilesLeavesOneSet) {
  ScratchFolder reference;
  writeRouteAndModel(reference.path());
  const std::vector<std::string> arguments = {"--terrain", "model.tif", "--no-wait"};
  const testing::ProgramRun finished = testing::runProgram(
      reference.path(), RUN_NAME_INPUT, arguments, std::chrono::seconds(120), TERRAIN_PROGRAM);
  ASSERT_EQ(finished.exitStatus, 0) << finished.errors;
  for (const std::string& renamed : TERRAIN_FILES) {
    ScratchFolder work;
    writeRouteAndModel(work.path());
    for (const std::string& name : TERRAIN_FILES) writeFile(work.path() / name, "earlier\r\n");
    const testing::SignalledRun run =
        testing::runAndSignalAt(work.path(), RUN_NAME_INPUT, renamed, SIGINT,
                                testing::SignalMoment::Rename, arguments, TERRAIN_PROGRAM);
    ASSERT_EQ(run.problem, "") << renamed;
    ASSERT_TRUE(run.signalSent) << renamed << " never took its name";
    EXPECT_TRUE(WIFSIGNALED(run.waitStatus) && WTERMSIG(run.waitStatus) == SIGINT) << renamed;
    for (const std::string& name : TERRAIN_FILES) {
      const std::string text = readFile(work.path() / name);
      EXPECT_NE(text, "earlier\r\n") << name << ", stopped at " << renamed;
      // The table names its run time; the others are the finished run's.
      if (name.find(".txt") == std::string::npos) {
        EXPECT_EQ(text, readFile(reference.path() / name)) << name << ", stopped at " << renamed;
      }
    }
    EXPECT_EQ(hiddenNames(work.path()), std::vector<std::string>{}) << renamed;
  }
}

// A batch whose model is a VRT with a FIFO beside its source (which GDAL
// would wait on for ever, past any stop signal) ends at once with a file
// error naming the FIFO.
TEST(TerrainStops, ABatchOverAVrtWithAFifoBesideItsSourceEndsWithAFileError) {
  ScratchFolder work;
  fs::create_directories(work.path() / "routes" / "Alpha");
  writeRouteAndModel(work.path() / "routes" / "Alpha");
  fs::rename(work.path() / "routes" / "Alpha" / "model.tif", work.path() / "source.tif");
  ASSERT_EQ(mkfifo((work.path() / "source.tif.aux.xml").c_str(), 0600), 0);
  writeFile(work.path() / "model.vrt",
            "<VRTDataset rasterXSize=\"200\" rasterYSize=\"120\">\n"
            "  <GeoTransform>-78.8, 0.01, 0, 0.5, 0, -0.01</GeoTransform>\n"
            "  <VRTRasterBand dataType=\"Float32\" band=\"1\">\n"
            "    <SimpleSource>\n"
            "      <SourceFilename relativeToVRT=\"1\">source.tif</SourceFilename>\n"
            "      <SourceBand>1</SourceBand>\n"
            "    </SimpleSource>\n"
            "  </VRTRasterBand>\n"
            "</VRTDataset>\n");
  const testing::ProgramRun run =
      testing::runProgram(work.path(), "", {"--batch", "routes", "--terrain", "model.vrt"},
                          std::chrono::seconds(60), TERRAIN_PROGRAM);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 2) << run.console << run.errors;
  EXPECT_NE((run.console + run.errors).find("source.tif.aux.xml"), std::string::npos)
      << run.console << run.errors;
}

}  // namespace
}  // namespace orvek
