// The run's folder: files named relative to it are opened there, by every
// thread on its own, while the process's working folder stays as it is.
#include <gtest/gtest.h>

#include <filesystem>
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

TEST(RunFolder, NamesFilesInTheFolderOfEachThread) {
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
        const RunFolderScope scope(routes[i].string());
        InputTextFile in("in.txt");
        std::string line;
        in.nextLine(line);
        OutputTextFile out("out.txt");
        out.write(line + " read\r\n");
        out.close();
        if (fullPath("out.txt") != (routes[i] / "out.txt").string()) problems[i] = "full path";
        if (sha256OfFile("in.txt").size() != 64) problems[i] = "digest";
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
    const RunFolderScope scope("missing");
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.cause(), "cannot enter the folder");
    EXPECT_EQ(error.path(), (working.path() / "missing").string());
  }
  // Out of the scope, names are the working folder's again.
  EXPECT_EQ(fullPath("x"), (working.path() / "x").string());
}

}  // namespace
}  // namespace orvek
