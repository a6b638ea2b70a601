#include "text/file_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "model/run_stop.h"

namespace orvek {

namespace {

// The run's folder of this thread: AT_FDCWD and no path for the working
// folder.
thread_local int folderDescriptor = AT_FDCWD;
thread_local std::string folderPath;

}  // namespace

std::string fullPath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path given(name);
  if (!folderPath.empty() && given.is_relative()) {
    return (std::filesystem::path(folderPath) / given).lexically_normal().string();
  }
  const std::filesystem::path path = std::filesystem::absolute(given, error);
  return error ? name : path.lexically_normal().string();
}

int run_folder::descriptor() { return folderDescriptor; }

RunFolderScope::RunFolderScope(const std::string& folder)
    : previousDescriptor_(folderDescriptor), previousPath_(folderPath) {
  const std::string path = fullPath(folder);
  const int descriptor =
      ::openat(folderDescriptor, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    throw FileError("cannot enter the folder", path, std::strerror(errno));
  }
  folderDescriptor = descriptor;
  folderPath = path;
}

RunFolderScope::~RunFolderScope() {
  ::close(folderDescriptor);
  folderDescriptor = previousDescriptor_;
  folderPath = previousPath_;
}

}  // namespace orvek
