#include "text/file_path.h"

#include <fcntl.h>
#include <sys/stat.h>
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

RunFolderScope::RunFolderScope(int parentDescriptor, const std::string& parentPath,
                               const std::string& name)
    : previousDescriptor_(folderDescriptor), previousPath_(folderPath) {
  const std::string path =
      (std::filesystem::path(parentPath) / name).lexically_normal().string();
  const int descriptor = ::openat(parentDescriptor, name.c_str(),
                                  O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) {
    const int error = errno;
    struct stat status {};
    const bool link =
        ::fstatat(parentDescriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode);
    throw FileError("cannot enter the folder", path,
                    link ? "it is a symbolic link, which is not followed: nothing is written "
                           "outside the folder it lies in"
                         : std::strerror(error));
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
