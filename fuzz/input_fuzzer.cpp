// libFuzzer target for the readers of PATH_INPUT.txt and TURN_INPUT.txt.
//
// The fuzz input holds both files, separated by the line TURN_SEPARATOR; an
// input without it is PATH_INPUT.txt alone, with no TURN_INPUT.txt in the
// folder.  Both are written into a private working folder and read with
// readInputFiles.  Accepted outcomes: values (all finite, at most MAX_POINTS
// points, nothing of the table touched but the points read), an end-of-file
// or input conversion report naming one of the two files, or the stop for a
// point count above MAX_POINTS.  Anything else aborts, and so does any
// sanitizer report.  Build and run with fuzz/run-fuzzer.sh.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "input/input_outcome.h"

namespace {

constexpr std::string_view TURN_SEPARATOR = "\n@@ TURN_INPUT.txt @@\n";

std::filesystem::path workingFolder;

void removeWorkingFolder() {
  std::error_code ignored;
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove_all(workingFolder, ignored);
}

// Removed and created anew rather than truncated: replacing a file by
// truncation makes some file systems flush it on close.
void writeWholeFile(const char* name, std::string_view text) {
  unlink(name);
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::perror(name);
    std::abort();
  }
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      std::perror(name);
      std::abort();
    }
    done += static_cast<std::size_t>(n);
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Memory-backed when there is such a folder: every run writes two files.
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "orvek-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  workingFolder = pattern;
  std::filesystem::current_path(workingFolder);
  std::atexit(removeWorkingFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(TURN_SEPARATOR);
  if (split == std::string_view::npos) {
    writeWholeFile(orvek::PATH_INPUT_FILE, input);
    unlink(orvek::TURN_INPUT_FILE);
  } else {
    writeWholeFile(orvek::PATH_INPUT_FILE, input.substr(0, split));
    writeWholeFile(orvek::TURN_INPUT_FILE, input.substr(split + TURN_SEPARATOR.size()));
  }
  const orvek::testing::InputReadResult result =
      orvek::testing::readInputFilesOfWorkingFolder();
  if (!result.problem.empty()) {
    std::fprintf(stderr, "readInputFiles gave an outcome it must not give: %s\n",
                 result.problem.c_str());
    std::abort();
  }
  return 0;
}
