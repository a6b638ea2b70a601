// The run's scratch file: private to the run, unnamed in the working folder,
// its space reserved when it is opened, every number written into it and
// read back from it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kml/coordinate_text.h"
#include "model/run_stop.h"
#include "small_tmpfs.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

const ScratchFileKind KINDS[] = {ScratchFileKind::Unnamed, ScratchFileKind::RemovedName};

std::string kindName(ScratchFileKind kind) {
  return kind == ScratchFileKind::Unnamed ? "unnamed file" : "name removed at once";
}

// The descriptors of this process open on files of `folder` that have no
// name left there, as the system shows them: "<folder>/<name> (deleted)".
std::vector<int> unnamedFilesOpenIn(const fs::path& folder) {
  const std::string head = folder.string() + "/";
  const std::string tail = " (deleted)";
  std::vector<int> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(entry.path().c_str(), target, sizeof target);
    if (length <= 0) continue;
    const std::string text(target, static_cast<std::size_t>(length));
    if (text.size() > head.size() + tail.size() && text.rfind(head, 0) == 0 &&
        text.compare(text.size() - tail.size(), tail.size(), tail) == 0 &&
        text.find('/', head.size()) == std::string::npos) {
      found.push_back(std::stoi(entry.path().filename().string()));
    }
  }
  return found;
}

// The whole file behind a descriptor, read through the descriptor rather
// than through the mapping.
std::string fileBytes(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return "<fstat failed>";
  std::string bytes(static_cast<std::size_t>(status.st_size), '?');
  const ssize_t got = ::pread(descriptor, bytes.data(), bytes.size(), 0);
  if (got != static_cast<ssize_t>(bytes.size())) return "<short read>";
  return bytes;
}

// A field line followed by zero bytes to the size of the file.
std::string lineThenZeros(const std::string& line) {
  return line + std::string(ScratchPad::FILE_BYTES - line.size(), '\0');
}

TEST(ScratchPadFile, IsAFileOfTheWorkingFolderWithoutAName) {
  for (const ScratchFileKind kind : KINDS) {
    ScratchFolder folder;
    ScratchPad scratch(RunFolder{}, kind);
    EXPECT_TRUE(namesIn(folder.path()).empty()) << kindName(kind);
    EXPECT_EQ(unnamedFilesOpenIn(folder.path()).size(), 1u) << kindName(kind);
    scratch.closeAndRemove();
    EXPECT_TRUE(unnamedFilesOpenIn(folder.path()).empty()) << kindName(kind);
  }
}

TEST(ScratchPadFile, HasItsSpaceReservedWhenItIsOpened) {
  for (const ScratchFileKind kind : KINDS) {
    ScratchFolder folder;
    ScratchPad scratch(RunFolder{}, kind);
    const std::vector<int> open = unnamedFilesOpenIn(folder.path());
    ASSERT_EQ(open.size(), 1u) << kindName(kind);
    struct stat status {};
    ASSERT_EQ(::fstat(open[0], &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode)) << kindName(kind);
    EXPECT_EQ(status.st_size, static_cast<off_t>(ScratchPad::FILE_BYTES)) << kindName(kind);
    EXPECT_GE(status.st_blocks * 512, static_cast<blkcnt_t>(ScratchPad::FILE_BYTES))
        << kindName(kind);
    EXPECT_EQ(status.st_mode & 0077, 0u) << kindName(kind);  // the owner's alone
    scratch.closeAndRemove();
  }
}

// After each conversion the file holds the field line of the number just
// converted and nothing after it: a longer line before leaves no tail.
TEST(ScratchPadFile, HoldsOnlyTheLastFieldLineAfterEachNumber) {
  struct Step {
    float value;
    const FieldList& (*field)();
    const char* line;
  };
  const Step steps[] = {
      {-78.512139f, longitudeField, " -78.51214\r\n"},
      {-0.03008f, latitudeField, " -0.03008\r\n"},
      {-180.0f, longitudeField, "-180.00000\r\n"},
      {0.5f, latitudeField, "  0.50000\r\n"},
      {UNSET_VALUE, longitudeField, "**********\r\n"},
      {0.0f, altitudeField, "    0.000\r\n"},
  };
  for (const ScratchFileKind kind : KINDS) {
    ScratchFolder folder;
    ScratchPad scratch(RunFolder{}, kind);
    const std::vector<int> open = unnamedFilesOpenIn(folder.path());
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(fileBytes(open[0]), std::string(ScratchPad::FILE_BYTES, '\0'));
    for (const Step& step : steps) {
      scratch.numberText(step.value, step.field());
      EXPECT_EQ(fileBytes(open[0]), lineThenZeros(step.line)) << kindName(kind) << ": "
                                                              << step.line;
    }
    scratch.closeAndRemove();
  }
}

// A file named SCRATCH_PAD, of whatever kind, is never opened, changed or
// deleted; nothing is created at the end of a link of that name.
TEST(ScratchPadFile, NeverTouchesAFileNamedScratchPad) {
  enum class Kind { File, LinkToDecoy, DanglingLink, Folder };
  const Kind kinds[] = {Kind::File, Kind::LinkToDecoy, Kind::DanglingLink, Kind::Folder};
  for (const Kind kind : kinds) {
    ScratchFolder outside;
    const fs::path decoy = outside.path() / "decoy.txt";
    const fs::path missing = outside.path() / "missing.txt";
    writeFile(decoy, "the user's decoy\r\n");
    ScratchFolder folder;
    const std::string userText = std::string(300, 'x') + "\r\nmore\r\n";
    switch (kind) {
      case Kind::File: writeFile(SCRATCH_PAD_FILE, userText); break;
      case Kind::LinkToDecoy: fs::create_symlink(decoy, SCRATCH_PAD_FILE); break;
      case Kind::DanglingLink: fs::create_symlink(missing, SCRATCH_PAD_FILE); break;
      case Kind::Folder: fs::create_directory(SCRATCH_PAD_FILE); break;
    }
    const auto before = fs::symlink_status(SCRATCH_PAD_FILE).type();
    {
      ScratchPad scratch{RunFolder{}};
      EXPECT_EQ(scratch.numberText(0.5f, latitudeField()), "0.50000");
      EXPECT_EQ(scratch.numberText(-78.512139f, longitudeField()), "-78.51214");
      scratch.closeAndRemove();
    }
    {
      ScratchPad scratch{RunFolder{}};  // and one that a stop closes
      scratch.numberText(1.0f, latitudeField());
    }
    const int k = static_cast<int>(kind);
    EXPECT_EQ(fs::symlink_status(SCRATCH_PAD_FILE).type(), before) << k;
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{SCRATCH_PAD_FILE}) << k;
    EXPECT_EQ(readFile(decoy), "the user's decoy\r\n") << k;
    EXPECT_FALSE(fs::exists(missing)) << k;
    switch (kind) {
      case Kind::File: EXPECT_EQ(readFile(SCRATCH_PAD_FILE), userText); break;
      case Kind::LinkToDecoy: EXPECT_EQ(fs::read_symlink(SCRATCH_PAD_FILE), decoy); break;
      case Kind::DanglingLink: EXPECT_EQ(fs::read_symlink(SCRATCH_PAD_FILE), missing); break;
      case Kind::Folder: EXPECT_TRUE(fs::is_empty(SCRATCH_PAD_FILE)); break;
    }
  }
}

TEST(ScratchPadFile, LeavesNothingWhenARunStopsWhileItIsOpen) {
  for (const ScratchFileKind kind : KINDS) {
    ScratchFolder folder;
    {
      ScratchPad scratch(RunFolder{}, kind);
      scratch.numberText(1.0f, latitudeField());
      EXPECT_EQ(unnamedFilesOpenIn(folder.path()).size(), 1u) << kindName(kind);
    }
    EXPECT_TRUE(unnamedFilesOpenIn(folder.path()).empty()) << kindName(kind);
    EXPECT_TRUE(namesIn(folder.path()).empty()) << kindName(kind);
  }
}

// Two scratch files open at once in one folder, as two runs have them: each
// reads back its own numbers.
TEST(ScratchPadFile, OfTwoRunsInOneFolderAreApart) {
  ScratchFolder folder;
  ScratchPad first{RunFolder{}};
  ScratchPad second{RunFolder{}};
  for (int i = 0; i < 50; ++i) {
    const float a = 10.0f + static_cast<float>(i);
    const float b = -20.0f - static_cast<float>(i);
    char expectedA[32];
    char expectedB[32];
    std::snprintf(expectedA, sizeof expectedA, "%.5f", static_cast<double>(a));
    std::snprintf(expectedB, sizeof expectedB, "%.5f", static_cast<double>(b));
    // Written in turn before either is read back.
    const std::string textA = first.numberText(a, latitudeField());
    const std::string textB = second.numberText(b, latitudeField());
    EXPECT_EQ(textA, expectedA);
    EXPECT_EQ(textB, expectedB);
  }
  first.closeAndRemove();
  second.closeAndRemove();
}

struct OpenFailureCase {
  const char* what;
  const char* options;  // of the tmpfs that is the working folder
  const char* cause;
};

// No new file (every inode taken) and no space: the run stops at once with a
// report naming the working folder and the system's reason.
TEST(ScratchPadFile, ThatCannotBeHadStopsTheRunNamingTheWorkingFolder) {
  const OpenFailureCase cases[] = {
      {"no new file", "size=64k,nr_inodes=1", "cannot create the scratch file"},
      {"no space", "size=4k,nr_inodes=16", "cannot reserve space for the scratch file"},
  };
  for (const OpenFailureCase& c : cases) {
    testing::SmallTmpfs tmpfs(c.options);
    if (!tmpfs.mounted()) GTEST_SKIP() << "needs a tmpfs of its own: " << tmpfs.why();
    if (std::string(c.what) == "no space") tmpfs.leaveFree(0);
    const fs::path previous = fs::current_path();
    fs::current_path(tmpfs.root());
    for (const ScratchFileKind kind : KINDS) {
      try {
        ScratchPad scratch(RunFolder{}, kind);
        ADD_FAILURE() << c.what << ", " << kindName(kind) << ": no error";
      } catch (const FileError& error) {
        EXPECT_EQ(error.cause(), c.cause) << c.what << ", " << kindName(kind);
        EXPECT_EQ(error.path(), tmpfs.root().string() + "/") << c.what;
        EXPECT_EQ(error.detail(), std::strerror(ENOSPC)) << c.what << ", " << kindName(kind);
      }
      EXPECT_TRUE(unnamedFilesOpenIn(tmpfs.root()).empty()) << c.what;
    }
    std::set<std::string> left = namesIn(tmpfs.root());
    left.erase("filler");
    EXPECT_TRUE(left.empty()) << c.what;
    fs::current_path(previous);
  }
}

}  // namespace
}  // namespace orvek
