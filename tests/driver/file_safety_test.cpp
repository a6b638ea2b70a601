// Whole runs of the built program against what other runs, links, full
// disks and interruptions can do to its files: two runs at once in one
// folder, links at every output name, a file named SCRATCH_PAD, a disk that
// fills up at every point of a run, a folder that takes no new file, stops
// by signals while the KML document is written, and inputs that are not
// regular files.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "signal_run.h"
#include "small_tmpfs.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::golden;
using testing::ProgramRun;
using testing::SAMPLE_KML;
using testing::SAMPLE_RUN_INPUT;
using testing::sameText;
using testing::startsWith;
using testing::namesIn;
using testing::readFile;
using testing::ScratchFolder;
using testing::testData;
using testing::writeFile;

const std::vector<std::string> INPUT_FILES = {"PATH_INPUT.txt", "TURN_INPUT.txt"};
// Every output, in the order a run writes them (Tracks.txt is opened after
// the sample files but written last).
const std::vector<std::string> OUTPUT_FILES = {"Sample_PATH_INPUT.txt", "Sample_TURN_INPUT.txt",
                                               "allTracks.txt", SAMPLE_KML, "Tracks.txt"};

std::set<std::string> inputsAnd(const std::vector<std::string>& names) {
  std::set<std::string> all(INPUT_FILES.begin(), INPUT_FILES.end());
  all.insert(names.begin(), names.end());
  return all;
}

void writeGoldenInputs(const fs::path& folder, const std::string& run) {
  for (const std::string& name : INPUT_FILES) writeFile(folder / name, golden(run, name));
}


// The "File:" line of the error report of a run, wherever the report went.
std::string reportedFile(const ProgramRun& run) {
  const std::string all = run.console + run.errors;
  const std::string tag = " File: ";
  const std::size_t at = all.find(tag);
  if (at == std::string::npos) return "<no file in the report>";
  const std::size_t end = all.find("\r\n", at);
  return all.substr(at + tag.size(), end == std::string::npos ? end : end - at - tag.size());
}

// ------------------------------------------------------------ two runs at once

// Two runs started together in one folder under different run names, twenty
// times over: each KML document is the one that run writes alone.
TEST(FileSafety, TwoRunsAtOnceInOneFolderEachWriteTheirOwnDocument) {
  ScratchFolder folder;
  writeGoldenInputs(folder.path(), "sample3");
  const std::string names[2] = {"Run_A", "Run_B"};
  std::string alone[2];
  std::string aloneReport[2];
  for (int i = 0; i < 2; ++i) {
    const ProgramRun run = testing::runProgram(folder.path(), names[i] + "\n\n");
    ASSERT_EQ(run.exitStatus, 0) << names[i];
    alone[i] = readFile(folder.path() / ("OrvekOUT_" + names[i] + ".kml"));
    aloneReport[i] = readFile(folder.path() / "allTracks.txt");
  }
  ASSERT_NE(alone[0], alone[1]);
  for (int round = 1; round <= 20; ++round) {
    for (const std::string& name : names) fs::remove(folder.path() / ("OrvekOUT_" + name + ".kml"));
    ProgramRun runs[2];
    std::thread first([&] { runs[0] = testing::runProgram(folder.path(), names[0] + "\n\n"); });
    std::thread second([&] { runs[1] = testing::runProgram(folder.path(), names[1] + "\n\n"); });
    first.join();
    second.join();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(runs[i].exitStatus, 0) << "round " << round << ", " << names[i];
      EXPECT_TRUE(sameText(readFile(folder.path() / ("OrvekOUT_" + names[i] + ".kml")), alone[i]))
          << "round " << round << ", " << names[i];
    }
    // Shared by design, but always one run's whole file.
    const std::string report = readFile(folder.path() / "allTracks.txt");
    EXPECT_TRUE(report == aloneReport[0] || report == aloneReport[1]) << "round " << round;
    EXPECT_TRUE(sameText(readFile(folder.path() / "Tracks.txt"), golden("sample3", "Tracks.txt")))
        << "round " << round;
    EXPECT_EQ(namesIn(folder.path()),
              inputsAnd({"Sample_PATH_INPUT.txt", "Sample_TURN_INPUT.txt", "Tracks.txt",
                         "allTracks.txt", "OrvekOUT_Run_A.kml", "OrvekOUT_Run_B.kml"}))
        << "round " << round;
  }
}

// ------------------------------------------------------------ links

// Links at every output name and a file or link named SCRATCH_PAD: the files
// they point to stay as they were (missing ones are not created), the links
// give way to the run's own files, SCRATCH_PAD is left alone, and the run
// writes every byte as usual.
TEST(FileSafety, LinksAtOutputNamesAndAScratchPadFileChangeNothingOutside) {
  for (const bool dangling : {false, true}) {
    ScratchFolder outside;
    ScratchFolder work;
    writeGoldenInputs(work.path(), "sample");
    std::map<std::string, fs::path> decoys;
    for (const std::string& name : OUTPUT_FILES) {
      decoys[name] = outside.path() / ("decoy_" + name);
      if (!dangling) writeFile(decoys[name], "the user's " + name + "\r\n");
      fs::create_symlink(decoys[name], work.path() / name);
    }
    const fs::path scratchDecoy = outside.path() / "decoy_SCRATCH_PAD";
    writeFile(scratchDecoy, "the user's scratch decoy\r\n");
    const fs::path userScratch = outside.path() / "SCRATCH_PAD";
    writeFile(userScratch, std::string(500, 's') + "\r\n");
    // The scratch file of the run is private whatever bears the name.
    fs::create_symlink(dangling ? scratchDecoy : userScratch, work.path() / "SCRATCH_PAD");

    const ProgramRun run = testing::runProgram(work.path(), SAMPLE_RUN_INPUT);
    const std::string what = dangling ? "dangling links" : "links";
    ASSERT_FALSE(run.timedOut) << what;
    EXPECT_EQ(run.exitStatus, 0) << what << "\n" << run.console << run.errors;
    EXPECT_TRUE(sameText(run.console, golden("sample", "console.txt"))) << what;
    for (const std::string& name : OUTPUT_FILES) {
      EXPECT_EQ(fs::symlink_status(work.path() / name).type(), fs::file_type::regular)
          << what << ": " << name;
      EXPECT_TRUE(sameText(readFile(work.path() / name), golden("sample", name))) << what << ": " << name;
      if (dangling) {
        EXPECT_FALSE(fs::exists(decoys[name])) << what << ": " << name;
      } else {
        EXPECT_EQ(readFile(decoys[name]), "the user's " + name + "\r\n") << what << ": " << name;
      }
    }
    EXPECT_EQ(fs::read_symlink(work.path() / "SCRATCH_PAD"),
              dangling ? scratchDecoy : userScratch);
    EXPECT_EQ(readFile(scratchDecoy), "the user's scratch decoy\r\n") << what;
    EXPECT_EQ(readFile(userScratch), std::string(500, 's') + "\r\n") << what;
    std::set<std::string> expected = inputsAnd(OUTPUT_FILES);
    expected.insert("SCRATCH_PAD");
    EXPECT_EQ(namesIn(work.path()), expected) << what;
  }
}

TEST(FileSafety, AScratchPadFileInTheFolderIsLeftAsItIs) {
  ScratchFolder work;
  writeGoldenInputs(work.path(), "sample");
  const std::string userText = "a user's notes, not a scratch file\r\n";
  writeFile(work.path() / "SCRATCH_PAD", userText);
  const ProgramRun run = testing::runProgram(work.path(), SAMPLE_RUN_INPUT);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(sameText(readFile(work.path() / SAMPLE_KML), golden("sample", SAMPLE_KML)));
  EXPECT_EQ(readFile(work.path() / "SCRATCH_PAD"), userText);
}

// ------------------------------------------------------------ full disks

// Distinct earlier versions of every output, each of one block.
std::map<std::string, std::string> earlierOutputs() {
  std::map<std::string, std::string> earlier;
  for (const std::string& name : OUTPUT_FILES) earlier[name] = "an earlier " + name + "\r\n";
  return earlier;
}

// Where a run on a full disk stopped: the index in OUTPUT_FILES of the file
// its report names, or SCRATCH for the scratch file (reported by the
// working folder); -1 for a report that names none of them.
constexpr int SCRATCH = 100;

int stopPoint(const std::string& reported, const fs::path& folder) {
  if (reported == folder.string() + "/") return SCRATCH;
  for (std::size_t i = 0; i < OUTPUT_FILES.size(); ++i) {
    if (reported == (folder / OUTPUT_FILES[i]).string()) return static_cast<int>(i);
  }
  return -1;
}

// The order in which a run needs the disk: the sample files, the scratch
// file, the KML document, allTracks.txt (whose lines are kept until the
// document is complete) and Tracks.txt at the end.
int diskOrder(int point) {
  static const std::map<int, int> ORDER = {{0, 0}, {1, 1}, {SCRATCH, 2}, {3, 3}, {2, 4}, {4, 5}};
  return ORDER.at(point);
}

// The disk is filled so that a run finds 0, 1, 2, ... blocks free, until one
// run completes.  Every other run ends with exit status 2 and a report naming
// the file it could not write; together they name every output and the
// scratch file, in the order the run needs the disk.  No temporary file is
// ever left.  Of each file replaced when complete there is the earlier
// version or the new one, whole; the KML document and allTracks.txt take
// their names together, so the earlier two survive every run that fails
// before both are complete.
TEST(FileSafety, AFullDiskAtAnyPointReportsTheFileAndLeavesEveryFileWhole) {
  for (const bool withEarlierFiles : {false, true}) {
    const std::string what = withEarlierFiles ? "with earlier files" : "fresh folder";
    testing::SmallTmpfs tmpfs("size=1m,nr_inodes=256");
    if (!tmpfs.mounted()) GTEST_SKIP() << "needs a tmpfs of its own: " << tmpfs.why();
    const fs::path work = tmpfs.root() / "work";
    fs::create_directory(work);
    const std::map<std::string, std::string> earlier = earlierOutputs();
    std::set<int> stops;
    int tracksNamedAfterAnother = 0;
    int lastOrder = -1;
    bool completed = false;
    for (std::uintmax_t blocks = 0; blocks <= 200 && !completed; ++blocks) {
      const std::string step = what + ", " + std::to_string(blocks) + " blocks free";
      fs::remove(tmpfs.root() / "filler");  // no filler while the folder is laid out
      for (const fs::directory_entry& entry : fs::directory_iterator(work)) fs::remove(entry);
      writeGoldenInputs(work, "sample");
      if (withEarlierFiles) {
        for (const auto& [name, text] : earlier) writeFile(work / name, text);
      }
      tmpfs.leaveFree(blocks * tmpfs.blockBytes());

      const ProgramRun run = testing::runProgram(work, SAMPLE_RUN_INPUT);
      ASSERT_FALSE(run.timedOut) << step;
      const std::set<std::string> left = namesIn(work);
      EXPECT_TRUE(std::all_of(left.begin(), left.end(),
                              [](const std::string& name) { return name[0] != '.'; }))
          << step << ": a temporary file is left";
      if (run.exitStatus == 0) {
        completed = true;
        for (const std::string& name : OUTPUT_FILES) {
          EXPECT_TRUE(sameText(readFile(work / name), golden("sample", name))) << step << ": " << name;
        }
        break;
      }
      ASSERT_EQ(run.exitStatus, 2) << step << "\n" << run.console << run.errors;
      const int stop = stopPoint(reportedFile(run), work);
      ASSERT_NE(stop, -1) << step << ": " << reportedFile(run);
      stops.insert(stop);
      EXPECT_GE(diskOrder(stop), lastOrder) << step;
      lastOrder = diskOrder(stop);

      // Files replaced when complete: new before the stop, earlier from it
      // on; the report and the document only both or neither.
      for (int i : {0, 1, 2, 3}) {
        const std::string& name = OUTPUT_FILES[static_cast<std::size_t>(i)];
        const bool replaced = stop == 4 || (i < 2 && diskOrder(i) < diskOrder(stop));
        if (replaced) {
          EXPECT_TRUE(sameText(readFile(work / name), golden("sample", name))) << step << ": " << name;
        } else if (withEarlierFiles) {
          EXPECT_TRUE(sameText(readFile(work / name), earlier.at(name))) << step << ": " << name;
        } else {
          EXPECT_FALSE(fs::exists(work / name)) << step << ": " << name;
        }
      }
      // Tracks.txt is written in place: what reached it is the start of the
      // listing, unless the run ended before it was opened.  A listing cut
      // short by the full disk is reported too, after the file that failed
      // first.
      const std::string tracks = readFile(work / "Tracks.txt");
      if (stop > 1 || !withEarlierFiles) {
        EXPECT_TRUE(startsWith(golden("sample", "Tracks.txt"), tracks)) << step;
      } else {
        EXPECT_EQ(tracks, earlier.at("Tracks.txt")) << step;
      }
      const bool tracksNamed =
          run.errors.find(" File: " + (work / "Tracks.txt").string() + "\r\n") != std::string::npos;
      if (stop > 1 && stop != 4 && tracks != golden("sample", "Tracks.txt")) {
        EXPECT_TRUE(tracksNamed) << step << ": Tracks.txt is cut short unreported\n" << run.errors;
        if (tracksNamed) ++tracksNamedAfterAnother;
      }
    }
    EXPECT_TRUE(completed) << what;
    if (!withEarlierFiles) {
      // The order of a fresh run: every output and the scratch file is
      // reached by some amount of free space.
      EXPECT_EQ(stops, (std::set<int>{0, 1, 2, 3, 4, SCRATCH})) << what;
      EXPECT_GT(tracksNamedAfterAnother, 0) << what;
    } else {
      // The earlier report and document make room for Tracks.txt when the
      // new ones take their names: the run fails at the pair, if at all.
      EXPECT_TRUE(stops.count(3) == 1 && stops.count(2) == 1) << what;
    }
  }
}

struct NoNewFileCase {
  const char* what;
  int freeFiles;       // files the folder can still take
  bool allTracksNew;   // allTracks.txt was replaced before the stop
  const char* cause;
  const char* file;    // named in the report; empty for the working folder
};

// A folder that takes no new file, or one more: the run stops at the first
// file it cannot create (with one more, the KML document, while the new
// allTracks.txt waits for it), and the earlier KML document and
// allTracks.txt survive byte for byte.
TEST(FileSafety, AFolderThatTakesNoNewFileLeavesTheEarlierFilesWhole) {
  const NoNewFileCase cases[] = {
      {"no new file", 0, false, "cannot create the file", "Sample_PATH_INPUT.txt"},
      {"one new file at a time", 1, false, "cannot create the file", SAMPLE_KML.c_str()},
  };
  for (const NoNewFileCase& c : cases) {
    testing::SmallTmpfs tmpfs("size=1m,nr_inodes=256");
    if (!tmpfs.mounted()) GTEST_SKIP() << "needs a tmpfs of its own: " << tmpfs.why();
    const fs::path work = tmpfs.root() / "work";
    fs::create_directory(work);
    writeGoldenInputs(work, "sample");
    const std::map<std::string, std::string> earlier = earlierOutputs();
    for (const auto& [name, text] : earlier) writeFile(work / name, text);
    tmpfs.leaveFreeFiles(static_cast<std::uintmax_t>(c.freeFiles));

    const ProgramRun run = testing::runProgram(work, SAMPLE_RUN_INPUT);
    ASSERT_FALSE(run.timedOut) << c.what;
    EXPECT_EQ(run.exitStatus, 2) << c.what;
    const std::string all = run.console + run.errors;
    EXPECT_NE(all.find(std::string(" ERROR - ") + c.cause + "\r\n"), std::string::npos)
        << c.what << "\n" << all;
    const std::string file = *c.file ? (work / c.file).string() : work.string() + "/";
    EXPECT_EQ(reportedFile(run), file) << c.what;
    EXPECT_TRUE(sameText(readFile(work / SAMPLE_KML), earlier.at(SAMPLE_KML))) << c.what;
    EXPECT_TRUE(sameText(readFile(work / "allTracks.txt"), c.allTracksNew
                                                               ? golden("sample", "allTracks.txt")
                                                               : earlier.at("allTracks.txt")))
        << c.what;
    EXPECT_EQ(namesIn(work), inputsAnd(OUTPUT_FILES)) << c.what;
  }
}

// ------------------------------------------------------------ signals

// A run stopped by SIGINT, SIGTERM or SIGHUP at the moment it writes the KML
// document ends with that signal, leaves the earlier document and
// allTracks.txt byte for byte and no temporary file.
TEST(FileSafety, ARunStoppedWhileItWritesTheKmlDocumentLeavesTheEarlierOne) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string what = strsignal(signal);
    ScratchFolder work;
    writeGoldenInputs(work.path(), "sample");
    const std::map<std::string, std::string> earlier = earlierOutputs();
    for (const auto& [name, text] : earlier) writeFile(work.path() / name, text);

    const testing::SignalledRun run =
        testing::runAndSignalAt(work.path(), SAMPLE_RUN_INPUT, SAMPLE_KML, signal);
    ASSERT_EQ(run.problem, "") << what;
    ASSERT_TRUE(run.signalSent) << what << ": the KML document was never written";
    EXPECT_TRUE(WIFSIGNALED(run.waitStatus) && WTERMSIG(run.waitStatus) == signal) << what;
    EXPECT_TRUE(sameText(readFile(work.path() / SAMPLE_KML), earlier.at(SAMPLE_KML))) << what;
    EXPECT_TRUE(sameText(readFile(work.path() / "allTracks.txt"), earlier.at("allTracks.txt")))
        << what;
    EXPECT_EQ(namesIn(work.path()), inputsAnd(OUTPUT_FILES)) << what;
  }
}

// A stop signal that comes as the KML document takes its name is held off
// until allTracks.txt has taken its name too: the run then ends with the
// signal, with both new files and no temporary file, never with a new
// document beside the earlier report.
TEST(FileSafety, ARunStoppedBetweenTheLastTwoRenamesLeavesBothNewFiles) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string what = strsignal(signal);
    ScratchFolder work;
    writeGoldenInputs(work.path(), "sample");
    const std::map<std::string, std::string> earlier = earlierOutputs();
    for (const auto& [name, text] : earlier) writeFile(work.path() / name, text);

    const testing::SignalledRun run = testing::runAndSignalAt(
        work.path(), SAMPLE_RUN_INPUT, SAMPLE_KML, signal, testing::SignalMoment::Rename);
    ASSERT_EQ(run.problem, "") << what;
    ASSERT_TRUE(run.signalSent) << what << ": the KML document never took its name";
    EXPECT_TRUE(WIFSIGNALED(run.waitStatus) && WTERMSIG(run.waitStatus) == signal) << what;
    EXPECT_TRUE(sameText(readFile(work.path() / SAMPLE_KML), golden("sample", SAMPLE_KML))) << what;
    EXPECT_TRUE(sameText(readFile(work.path() / "allTracks.txt"), golden("sample", "allTracks.txt")))
        << what;
    EXPECT_EQ(namesIn(work.path()), inputsAnd(OUTPUT_FILES)) << what;
  }
}

// ------------------------------------------------------------ inputs

struct InputCase {
  const char* what;
  const char* file;    // the input that is not a regular file
  const char* cause;
  const char* detail;
};

// An input that is not a regular file stops the run at once with a report
// naming it: no wait for a writer of a FIFO, no reading of a device.
TEST(FileSafety, AnInputThatIsNotARegularFileEndsTheRunWithAReport) {
  const InputCase cases[] = {
      {"FIFO", "PATH_INPUT.txt", "cannot read the file", "Is a FIFO (named pipe), not a regular file"},
      {"folder", "PATH_INPUT.txt", "cannot read the file", "Is a directory"},
      {"device", "PATH_INPUT.txt", "cannot read the file", "Is a device, not a regular file"},
      {"link to a device", "PATH_INPUT.txt", "cannot read the file",
       "Is a device, not a regular file"},
      {"FIFO", "TURN_INPUT.txt", "cannot read the file", "Is a FIFO (named pipe), not a regular file"},
      {"dangling link", "PATH_INPUT.txt", "not found in",
       "Is a symbolic link to a file that does not exist"},
  };
  for (const InputCase& c : cases) {
    ScratchFolder outside;
    ScratchFolder work;
    writeGoldenInputs(work.path(), "sample");
    const fs::path input = work.path() / c.file;
    fs::remove(input);
    const std::string kind = c.what;
    const std::string what = kind + " as " + c.file;
    if (kind == "FIFO") {
      ASSERT_EQ(::mkfifo(input.c_str(), 0644), 0);
    }
    if (kind == "folder") fs::create_directory(input);
    if (kind == "device" && ::mknod(input.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
      fs::create_symlink("/dev/zero", input);  // where no device can be made
    }
    if (kind == "link to a device") fs::create_symlink("/dev/zero", input);
    if (kind == "dangling link") fs::create_symlink(outside.path() / "missing.txt", input);

    const ProgramRun run =
        testing::runProgram(work.path(), SAMPLE_RUN_INPUT, {}, std::chrono::seconds(60));
    ASSERT_FALSE(run.timedOut) << what << ": the run did not end";
    EXPECT_EQ(run.exitStatus, 2) << what;
    // A missing file is not found in its folder, named by its full path.
    const std::string cause = std::string(c.cause) == "not found in"
                                  ? "not found in " + work.path().string()
                                  : std::string(c.cause);
    const std::string report = " ERROR - " + cause + "\r\n   File: " + input.string() +
                               "\r\n   " + c.detail + "\r\n";
    EXPECT_NE((run.console + run.errors).find(report), std::string::npos)
        << what << "\n" << run.console << run.errors;
    EXPECT_FALSE(fs::exists(outside.path() / "missing.txt")) << what;
  }
}

// ------------------------------------------------------------ point count

// Row 26 = -1.e38: the count saturates to the smallest integer, so no point
// row is read and no step polygon is written; no signed overflow on the way
// (the sanitizer build reports any on standard error and stops).
TEST(FileSafety, ACountOfMinusTenToThe38RunsClean) {
  ScratchFolder work;
  std::string path = golden("sample", "PATH_INPUT.txt");
  const std::size_t row26 = [&path] {
    std::size_t at = 0;
    for (int row = 1; row < 26; ++row) at = path.find("\r\n", at) + 2;
    return at;
  }();
  const std::size_t end = path.find("\r\n", row26);
  path.replace(row26 + 55, end - row26 - 55, "        -1.e38");
  writeFile(work.path() / "PATH_INPUT.txt", path);
  writeFile(work.path() / "TURN_INPUT.txt", golden("sample", "TURN_INPUT.txt"));
  const ProgramRun run = testing::runProgram(work.path(), "Count_Min\n\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.console << run.errors;
  EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
  const std::string kml = readFile(work.path() / "OrvekOUT_Count_Min.kml");
  EXPECT_EQ(kml.find("step_"), std::string::npos);
  EXPECT_TRUE(kml.size() > 8 && kml.compare(kml.size() - 8, 8, "</kml>\r\n") == 0);
}

}  // namespace
}  // namespace orvek
