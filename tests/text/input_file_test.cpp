// Input files: read line by line from regular files only; a missing one is
// not found and not created; a line is held only up to its limit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/run_stop.h"
#include "test_support.h"
#include "text/input_file.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

std::vector<std::string> allLines(InputTextFile& file) {
  std::vector<std::string> lines;
  std::string line;
  while (file.nextLine(line)) lines.push_back(line);
  return lines;
}

// Lines of every length around the size of one read, with both line ends
// and a last line without any.
TEST(InputFile, ReadsLinesAcrossThePiecesItReads) {
  ScratchFolder folder;
  std::vector<std::string> expected;
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    std::string line(static_cast<std::size_t>((i * 37) % 200), static_cast<char>('a' + i % 26));
    line += std::to_string(i);
    expected.push_back(line);
    text += line + (i % 3 == 0 ? "\n" : "\r\n");
  }
  text += "last line without an end";
  expected.push_back("last line without an end");
  ASSERT_GT(text.size(), 4u * 64 * 1024);
  writeFile("input.txt", text);
  InputTextFile file(RunFolder{}, "input.txt");
  EXPECT_EQ(allLines(file), expected);
  EXPECT_EQ(file.lineNumber(), 3001);
  std::string line = "unchanged?";
  EXPECT_FALSE(file.nextLine(line));
  EXPECT_EQ(line, "");
}

TEST(InputFile, ThatIsEmptyHasNoLine) {
  ScratchFolder folder;
  writeFile("input.txt", "");
  InputTextFile file(RunFolder{}, "input.txt");
  std::string line;
  EXPECT_FALSE(file.nextLine(line));
  EXPECT_TRUE(file.wasEmpty());
}

// A missing file is not found in its folder, named by its full path, and is
// not created.
TEST(InputFile, ThatIsMissingIsNotFoundAndNotCreated) {
  ScratchFolder folder;
  try {
    InputTextFile file(RunFolder{}, "input.txt", "Copy the sample.");
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.cause(), "not found in " + folder.path().string());
    EXPECT_EQ(error.path(), (folder.path() / "input.txt").string());
    EXPECT_EQ(error.detail(), "No such file or directory");
    EXPECT_EQ(error.advice(), "Copy the sample.");
  }
  EXPECT_FALSE(fs::exists("input.txt"));
}

// Users keep their inputs elsewhere and link them in.
TEST(InputFile, ThatIsALinkToARegularFileIsReadLikeTheFile) {
  ScratchFolder outside;
  writeFile(outside.path() / "kept.txt", "row 1\r\nrow 2\r\n");
  ScratchFolder folder;
  fs::create_symlink(outside.path() / "kept.txt", "input.txt");
  InputTextFile file(RunFolder{}, "input.txt");
  EXPECT_EQ(allLines(file), (std::vector<std::string>{"row 1", "row 2"}));
}

// A link to a file that does not exist: the file is not created through it.
TEST(InputFile, ThatIsALinkToAMissingFileIsNotCreatedThroughIt) {
  ScratchFolder outside;
  const fs::path target = outside.path() / "missing.txt";
  ScratchFolder folder;
  fs::create_symlink(target, "input.txt");
  try {
    InputTextFile file(RunFolder{}, "input.txt");
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.cause(), "not found in " + folder.path().string());
    EXPECT_EQ(error.path(), (folder.path() / "input.txt").string());
    EXPECT_EQ(error.detail(), "Is a symbolic link to a file that does not exist");
  }
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::is_symlink("input.txt"));
}

// A name that is not a regular file is refused when it is opened, without
// waiting for a writer of a FIFO, whether named directly or through a link.
TEST(InputFile, ThatIsNotARegularFileIsRefusedWithoutWaiting) {
  struct Case {
    const char* what;
    const char* detail;
  };
  const Case cases[] = {
      {"folder", "Is a directory"},
      {"FIFO", "Is a FIFO (named pipe), not a regular file"},
      {"link to a FIFO", "Is a FIFO (named pipe), not a regular file"},
      {"link to a device", "Is a device, not a regular file"},
      {"link to a folder", "Is a directory"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const std::string what = c.what;
    if (what == "folder") fs::create_directory("input.txt");
    if (what == "FIFO") {
      ASSERT_EQ(::mkfifo("input.txt", 0644), 0);
    }
    if (what == "link to a FIFO") {
      ASSERT_EQ(::mkfifo("pipe", 0644), 0);
      fs::create_symlink("pipe", "input.txt");
    }
    if (what == "link to a device") fs::create_symlink("/dev/zero", "input.txt");
    if (what == "link to a folder") fs::create_symlink(".", "input.txt");
    try {
      InputTextFile file(RunFolder{}, "input.txt");
      ADD_FAILURE() << what << ": no error";
    } catch (const FileError& error) {
      EXPECT_EQ(error.cause(), "cannot read the file") << what;
      EXPECT_EQ(error.path(), (folder.path() / "input.txt").string()) << what;
      EXPECT_EQ(error.detail(), c.detail) << what;
    }
  }
}

// A line longer than the limit is a file error naming its row, found
// without holding more than a piece beyond the limit; one at the limit is
// read.  A carriage return does not count.
TEST(InputFile, ALineBeyondItsLimitIsAFileErrorNamingTheRow) {
  ScratchFolder folder;
  const std::size_t limit = InputTextFile::MAX_LINE_BYTES;
  writeFile("input.txt", "row 1\r\n" + std::string(limit, 'x') + "\r\n" +
                             std::string(limit + 1, 'y') + "\nrow 4\n");
  InputTextFile file(RunFolder{}, "input.txt");
  std::string line;
  ASSERT_TRUE(file.nextLine(line));
  ASSERT_TRUE(file.nextLine(line));
  EXPECT_EQ(line.size(), limit);
  try {
    file.nextLine(line);
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.cause(), "line too long");
    EXPECT_EQ(error.path(), (folder.path() / "input.txt").string());
    EXPECT_EQ(error.detail(),
              "row 3 holds more than 65536 characters (the rows of this file are under 100)");
  }
  // A line without any end, far longer: the same error at once.
  writeFile("endless.txt", std::string(10 * limit, 'z'));
  InputTextFile endless(RunFolder{}, "endless.txt");
  EXPECT_THROW(endless.nextLine(line), FileError);
}

// Columns 1-3 of a row the readers use hold its number; the first row that
// holds another one is warned about, once per file, and says which way the
// rows moved.  Rows without a number there are not judged.
TEST(InputFile, ARowHoldingAnotherNumberIsWarnedAboutOnce) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> warnings;
  };
  ScratchFolder folder;
  const std::string full = (folder.path() / "input.txt").string();
  const Case cases[] = {
      {"numbered in place", " 01 a\n 02 b\n 03 c\n", {}},
      {"no numbers", "a\nb\n  x c\n", {}},
      {"a row deleted",
       " 01 a\n 03 b\n 04 c\n",
       {full + ", row 2, columns 1-3: the row holds the row number 3: a row was probably "
               "deleted above it; the values are still read by their place in the file"}},
      {"a row inserted",
       " 01 a\n\n 02 b\n 03 c\n",
       {full + ", row 3, columns 1-3: the row holds the row number 2: a row was probably "
               "inserted above it; the values are still read by their place in the file"}},
      {"three digits", "  1\n  2\n103\n", {full + ", row 3, columns 1-3: the row holds the row number 103: a row was probably deleted above it; the values are still read by their place in the file"}},
  };
  for (const Case& c : cases) {
    writeFile("input.txt", c.text);
    InputTextFile file(RunFolder{}, "input.txt");
    std::string line;
    while (file.nextLine(line)) file.checkRowNumber();
    EXPECT_EQ(file.warnings(), c.warnings) << c.what;
  }
}

}  // namespace
}  // namespace orvek
