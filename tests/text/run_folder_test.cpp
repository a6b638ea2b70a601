// The run's folder: files named relative to the folder they are given are
// opened there, by every thread on its own, while the process's working
// folder stays as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/run_stop.h"
#include "test_support.h"
#include "text/file_digest.h"
#include "text/file_path.h"
#include "text/input_file.h"
#include "text/output_file.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

TEST(RunFolder, NamesFilesInTheFolderEachThreadGivesThem) {
  ScratchFolder working;
  std::vector<fs::path> routes;
  for (int i = 0; i < 8; ++i) {
    routes.push_back(working.path() / ("route " + std::to_string(i)));
    fs::create_directory(routes.back());
    writeFile(routes.back() / "in.txt", "route " + std::to_string(i) + "\r\n");
  }
  std::vector<std::string> problems(routes.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < routes.size(); ++i) {
    threads.emplace_back([&, i] {
      try {
        const RunFolder folder = RunFolder().enter(routes[i].string());
        InputTextFile in(folder, "in.txt");
        std::string line;
        in.nextLine(line);
        OutputTextFile out(folder, "out.txt");
        out.write(line + " read\r\n");
        out.close();
        if (folder.fullPath("out.txt") != (routes[i] / "out.txt").string()) {
          problems[i] = "full path";
        }
        if (sha256OfFile(folder, "in.txt").size() != 64) problems[i] = "digest";
      } catch (const FileError& error) {
        problems[i] = error.what();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < routes.size(); ++i) {
    EXPECT_EQ(problems[i], "") << i;
    EXPECT_EQ(readFile(routes[i] / "out.txt"), "route " + std::to_string(i) + " read\r\n");
    EXPECT_EQ(testing::namesIn(routes[i]), (std::set<std::string>{"in.txt", "out.txt"}));
  }
  EXPECT_EQ(fs::current_path(), working.path());
  EXPECT_FALSE(fs::exists(working.path() / "out.txt"));
}

TEST(RunFolder, ThatDoesNotExistIsAFileErrorNamingIt) {
  ScratchFolder working;
  try {
    (void)RunFolder().enter("missing");
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.cause(), "cannot enter the folder");
    EXPECT_EQ(error.path(), (working.path() / "missing").string());
  }
  // The working folder names files where the process is.
  EXPECT_EQ(RunFolder().fullPath("x"), (working.path() / "x").string());
  EXPECT_EQ(workingFolderPath("x"), (working.path() / "x").string());
}

// A route's folder is opened inside the batch folder, never through a link;
// the link's own path is named.
TEST(RunFolder, ASubfolderIsNeverEnteredThroughALink) {
  ScratchFolder working;
  fs::create_directories(working.path() / "batch" / "real");
  fs::create_directory_symlink("real", working.path() / "batch" / "link");
  const RunFolder batch = RunFolder().enter("batch");
  EXPECT_EQ(batch.enterWithoutLinks("real").fullPath("a.txt"),
            (working.path() / "batch" / "real" / "a.txt").string());
  try {
    (void)batch.enterWithoutLinks("link");
    ADD_FAILURE() << "entered through the link";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), (working.path() / "batch" / "link").string());
    EXPECT_NE(error.detail().find("symbolic link"), std::string::npos) << error.detail();
  }
}

// A file keeps its folder open: the folder it was given may go first.
TEST(RunFolder, AFileOutlivesTheFolderItWasGiven) {
  ScratchFolder working;
  fs::create_directory(working.path() / "route");
  std::optional<OutputTextFile> out;
  {
    const RunFolder folder = RunFolder().enter("route");
    out.emplace(folder, "out.txt");
  }
  out->write("text\r\n");
  out->close();
  EXPECT_EQ(readFile(working.path() / "route" / "out.txt"), "text\r\n");
}

}  // namespace
}  // namespace orvek
