#include "text/file_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "model/run_stop.h"

namespace orvek {

// An open folder with its full path; closed with the last RunFolder that
// shares it.
struct RunFolder::Open {
  Open(int descriptorGiven, std::string pathGiven)
      : descriptor(descriptorGiven), path(std::move(pathGiven)) {}
  ~Open() { ::close(descriptor); }
  Open(const Open&) = delete;
  Open& operator=(const Open&) = delete;

  const int descriptor;
  const std::string path;
};

std::string workingFolderPath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(name, error);
  return error ? name : path.lexically_normal().string();
}

int RunFolder::descriptor() const { return open_ ? open_->descriptor : AT_FDCWD; }

std::string RunFolder::fullPath(const std::string& name) const {
  const std::filesystem::path given(name);
  if (open_ && given.is_relative()) {
    return (std::filesystem::path(open_->path) / given).lexically_normal().string();
  }
  return workingFolderPath(name);
}

RunFolder RunFolder::enter(const std::string& folder) const {
  const std::string path = fullPath(folder);
  const int opened = ::openat(descriptor(), folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) {
    throw FileError("cannot enter the folder", path, std::strerror(errno));
  }
  return RunFolder(std::make_shared<const Open>(opened, path));
}

RunFolder RunFolder::enterWithoutLinks(const std::string& name) const {
  const std::string path = fullPath(name);
  const int opened =
      ::openat(descriptor(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (opened < 0) {
    const int error = errno;
    struct stat status {};
    const bool link = ::fstatat(descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISLNK(status.st_mode);
    throw FileError("cannot enter the folder", path,
                    link ? "it is a symbolic link, which is not followed: nothing is written "
                           "outside the folder it lies in"
                         : std::strerror(error));
  }
  return RunFolder(std::make_shared<const Open>(opened, path));
}

}  // namespace orvek
