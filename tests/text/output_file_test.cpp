// Output files: replaced whole when complete, or written in place; never
// through a link; every failure a file error naming the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/run_stop.h"
#include "small_tmpfs.h"
#include "test_support.h"
#include "text/output_file.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

const OutputMode MODES[] = {OutputMode::ReplaceWhenComplete, OutputMode::ReplaceAtOnce};

std::string modeName(OutputMode mode) {
  return mode == OutputMode::ReplaceAtOnce ? "replaced at once" : "replaced when complete";
}

// The file error of `action`, or a marker cause when there was none.
template <typename Action>
FileError errorOf(Action action) {
  try {
    action();
  } catch (const FileError& error) {
    return error;
  }
  return FileError("<no error>", "");
}

TEST(ReplacedOutputFile, KeepsTheEarlierFileUntilItIsClosed) {
  ScratchFolder folder;
  writeFile("report.txt", "the earlier report\r\n");
  OutputTextFile file(RunFolder{}, "report.txt");
  file.write("line 1\r\n");
  file.write("line 2\r\n");
  EXPECT_EQ(readFile("report.txt"), "the earlier report\r\n");
  const std::set<std::string> names = namesIn(folder.path());
  ASSERT_EQ(names.size(), 2u);  // the earlier file and the temporary one
  file.close();
  EXPECT_EQ(readFile("report.txt"), "line 1\r\nline 2\r\n");
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"report.txt"});
}

TEST(ReplacedOutputFile, ThatIsNotClosedLeavesTheEarlierFileAndNoTemporaryFile) {
  ScratchFolder folder;
  writeFile("report.txt", "the earlier report\r\n");
  {
    OutputTextFile file(RunFolder{}, "report.txt");
    file.write(std::string(200000, 'x') + "\r\n");  // more than is held before a write
  }
  EXPECT_EQ(readFile("report.txt"), "the earlier report\r\n");
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"report.txt"});
  {
    OutputTextFile file(RunFolder{}, "new.txt");
    file.write("never complete\r\n");
  }
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"report.txt"});
}

// A link at the name is replaced by the file, never followed: the file it
// points to, and a missing one, stay as they are.
TEST(OutputFile, ReplacesALinkAtItsNameAndLeavesWhatItPointsTo) {
  for (const OutputMode mode : MODES) {
    for (const bool dangling : {false, true}) {
      ScratchFolder outside;
      const fs::path decoy = outside.path() / (dangling ? "missing.txt" : "decoy.txt");
      if (!dangling) writeFile(decoy, "the user's decoy\r\n");
      ScratchFolder folder;
      fs::create_symlink(decoy, "out.txt");
      OutputTextFile file(RunFolder{}, "out.txt", mode);
      file.write("the new text\r\n");
      file.close();
      const std::string what = modeName(mode) + (dangling ? ", dangling link" : ", link");
      EXPECT_EQ(fs::symlink_status("out.txt").type(), fs::file_type::regular) << what;
      EXPECT_EQ(readFile("out.txt"), "the new text\r\n") << what;
      if (dangling) {
        EXPECT_FALSE(fs::exists(decoy)) << what;
      } else {
        EXPECT_EQ(readFile(decoy), "the user's decoy\r\n") << what;
      }
      EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"out.txt"}) << what;
    }
  }
}

// A new file gets the mode any program gives a new file: read and write for
// all, less the umask.
TEST(OutputFile, GetsTheModeOfANewFileLessTheUmask) {
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  const Case cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}};
  for (const OutputMode mode : MODES) {
    for (const Case& c : cases) {
      ScratchFolder folder;
      const mode_t previous = ::umask(c.umask);
      {
        OutputTextFile file(RunFolder{}, "out.txt", mode);
        file.close();
      }
      ::umask(previous);
      struct stat status {};
      ASSERT_EQ(::stat("out.txt", &status), 0);
      EXPECT_EQ(status.st_mode & 07777, c.mode) << modeName(mode) << ", umask " << c.umask;
    }
  }
}

TEST(AtOnceOutputFile, TakesItsNameEmptyWhenItIsOpened) {
  ScratchFolder folder;
  writeFile("Tracks.txt", "an old listing\r\n");
  OutputTextFile file(RunFolder{}, "Tracks.txt", OutputMode::ReplaceAtOnce);
  EXPECT_EQ(readFile("Tracks.txt"), "");
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"Tracks.txt"});
  file.write("a new listing\r\n");
  file.close();
  EXPECT_EQ(readFile("Tracks.txt"), "a new listing\r\n");
}

TEST(AtOnceOutputFile, KeepsWhatWasWrittenWhenARunStopsBeforeItIsClosed) {
  ScratchFolder folder;
  {
    OutputTextFile file(RunFolder{}, "Tracks.txt", OutputMode::ReplaceAtOnce);
    file.write("listed before the stop\r\n");
  }
  EXPECT_EQ(readFile("Tracks.txt"), "listed before the stop\r\n");
}

// Another file at the name, a hard link of another name among them, is
// replaced without being opened: a FIFO holds nothing up, a device is not
// written, the other name keeps its text.  A folder is reported, unchanged.
TEST(AtOnceOutputFile, ReplacesWhatHasItsNameButAFolder) {
  struct Case {
    const char* what;
    const char* detail;  // of the report; empty when the file is replaced
  };
  const Case cases[] = {
      {"FIFO", ""},
      {"device", ""},
      {"hard link", ""},
      {"folder", "Is a directory"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const std::string what = c.what;
    if (what == "FIFO") {
      ASSERT_EQ(::mkfifo("Tracks.txt", 0644), 0);
    }
    if (what == "device" && ::mknod("Tracks.txt", S_IFCHR | 0666, makedev(1, 3)) != 0) {
      GTEST_SKIP() << "mknod: " << std::strerror(errno);
    }
    if (what == "hard link") {
      writeFile("other.txt", "another name's text\r\n");
      fs::create_hard_link("other.txt", "Tracks.txt");
    }
    if (what == "folder") {
      fs::create_directory("Tracks.txt");
      writeFile("Tracks.txt/kept.txt", "kept\n");
    }
    const FileError error = errorOf([] {
      OutputTextFile file(RunFolder{}, "Tracks.txt", OutputMode::ReplaceAtOnce);
      file.write("listing\r\n");
      file.close();
    });
    if (*c.detail == '\0') {
      EXPECT_EQ(error.cause(), "<no error>") << what << ": " << error.detail();
      EXPECT_EQ(fs::symlink_status("Tracks.txt").type(), fs::file_type::regular) << what;
      EXPECT_EQ(readFile("Tracks.txt"), "listing\r\n") << what;
    } else {
      EXPECT_EQ(error.cause(), "cannot create the file") << what;
      EXPECT_EQ(error.path(), (folder.path() / "Tracks.txt").string()) << what;
      EXPECT_EQ(error.detail(), c.detail) << what;
      EXPECT_EQ(readFile("Tracks.txt/kept.txt"), "kept\n") << what;
    }
    if (what == "hard link") {
      EXPECT_EQ(readFile("other.txt"), "another name's text\r\n");
    }
    const std::set<std::string> names = namesIn(folder.path());
    EXPECT_TRUE(std::none_of(names.begin(), names.end(),
                             [](const std::string& name) { return name[0] == '.'; }))
        << what << ": a temporary file is left";
  }
}

struct FailureCase {
  const char* what;
  OutputMode mode;
  const char* name;
  const char* cause;
  const char* detail;
};

// Failures name the final file by its full path, never a temporary name,
// and leave no temporary file.
TEST(OutputFile, FailuresNameTheFileByItsFullPath) {
  const FailureCase cases[] = {
      {"missing folder", OutputMode::ReplaceWhenComplete, "no_such_folder/out.txt",
       "cannot create the file", "No such file or directory"},
      {"missing folder", OutputMode::ReplaceAtOnce, "no_such_folder/out.txt", "cannot create the file",
       "No such file or directory"},
      {"a folder at the name", OutputMode::ReplaceWhenComplete, "taken",
       "cannot create the file", "Is a directory"},
      {"a folder at the name", OutputMode::ReplaceAtOnce, "taken", "cannot create the file",
       "Is a directory"},
  };
  for (const FailureCase& c : cases) {
    ScratchFolder folder;
    fs::create_directory("taken");
    writeFile("taken/kept.txt", "kept\n");
    const FileError error = errorOf([&c] {
      OutputTextFile file(RunFolder{}, c.name, c.mode);
      file.write("text\r\n");
      file.close();
    });
    const std::string what = std::string(c.what) + ", " + modeName(c.mode);
    EXPECT_EQ(error.cause(), c.cause) << what;
    EXPECT_EQ(error.path(), (folder.path() / c.name).string()) << what;
    EXPECT_EQ(error.detail(), c.detail) << what;
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"taken"}) << what;
    EXPECT_EQ(readFile("taken/kept.txt"), "kept\n") << what;
  }
}

// A full disk: the write at the close fails, the report names the file, the
// earlier file of a replaced one stays whole.
TEST(OutputFile, OnAFullDiskReportsTheFileAndKeepsTheEarlierOne) {
  for (const OutputMode mode : MODES) {
    testing::SmallTmpfs tmpfs("size=64k,nr_inodes=64");
    if (!tmpfs.mounted()) GTEST_SKIP() << "needs a tmpfs of its own: " << tmpfs.why();
    const fs::path name = tmpfs.root() / "out.txt";
    writeFile(name, "the earlier file\r\n");
    tmpfs.leaveFree(tmpfs.blockBytes());  // room for one block of the new file
    const FileError error = errorOf([&name, mode] {
      OutputTextFile file(RunFolder{}, name.string(), mode);
      for (int i = 0; i < 1000; ++i) file.write(std::string(98, 'x') + "\r\n");
      file.close();
    });
    EXPECT_EQ(error.cause(), "cannot write the file") << modeName(mode);
    EXPECT_EQ(error.path(), name.string()) << modeName(mode);
    EXPECT_EQ(error.detail(), "No space left on device") << modeName(mode);
    if (mode == OutputMode::ReplaceWhenComplete) {
      EXPECT_EQ(readFile(name), "the earlier file\r\n");
    }
    EXPECT_EQ(namesIn(tmpfs.root()), (std::set<std::string>{"filler", "out.txt"}))
        << modeName(mode);
  }
}

// A run stopped by a signal while a replaced file is open removes its
// temporary file before it ends with the signal; the earlier file stays.
TEST(ReplacedOutputFile, ARunStoppedByASignalLeavesNoTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    ScratchFolder folder;
    writeFile("report.txt", "the earlier report\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      OutputTextFile first(RunFolder{}, "report.txt");
      OutputTextFile second(RunFolder{}, "other.txt");
      first.write("half of a report\r\n");
      ::raise(signal);
      ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
    EXPECT_EQ(readFile("report.txt"), "the earlier report\r\n") << strsignal(signal);
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"report.txt"}) << strsignal(signal);
  }
}

// The names a stop removes are held in a table of fixed size (the handler
// may not allocate): a file beyond it is refused, naming the file, and the
// files open before it are written as usual.
TEST(ReplacedOutputFile, BeyondTheFilesThatCanBeOpenAtOnceIsRefusedByName) {
  ScratchFolder folder;
  std::vector<std::unique_ptr<OutputTextFile>> files;
  FileError refusal("<no error>", "");
  for (int i = 0; i < 1000; ++i) {
    const std::string name = "out" + std::to_string(i) + ".txt";
    try {
      files.push_back(std::make_unique<OutputTextFile>(RunFolder{}, name));
    } catch (const FileError& error) {
      refusal = error;
      EXPECT_EQ(error.path(), (folder.path() / name).string());
      break;
    }
  }
  EXPECT_EQ(refusal.cause(), "cannot create the file");
  EXPECT_EQ(refusal.detail(), "Too many open files");
  EXPECT_GE(files.size(), 64u);  // room for the files of a batch's workers
  for (auto& file : files) {
    file->write(file->name() + "\r\n");
    file->close();
  }
  EXPECT_EQ(namesIn(folder.path()).size(), files.size());
  for (auto& file : files) EXPECT_EQ(readFile(file->name()), file->name() + "\r\n");
}

// A stop signal that the program was started to ignore stays ignored.
TEST(ReplacedOutputFile, AnIgnoredSignalStaysIgnored) {
  ScratchFolder folder;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGHUP, SIG_IGN);
    OutputTextFile file(RunFolder{}, "report.txt");
    file.write("complete\r\n");
    ::raise(SIGHUP);
    file.close();
    ::_exit(7);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
  EXPECT_EQ(readFile("report.txt"), "complete\r\n");
}

}  // namespace
}  // namespace orvek
