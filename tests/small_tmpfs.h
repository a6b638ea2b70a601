// A small tmpfs for tests of a full disk or of a folder that takes no new
// file: mounted on a fresh folder in a mount namespace of the test process's
// own, so that no other process sees it and it goes when the test ends.
// Mounting needs root; where it is refused, mounted() is false and why()
// says why, and the test is skipped.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvek::testing {

class SmallTmpfs {
 public:
  // `options` as for mount -o, for instance "size=64k" or "nr_inodes=6".
  explicit SmallTmpfs(const std::string& options) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orvek-tmpfs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    if (!enterOwnMountNamespace()) return;
    if (::mount("tmpfs", root_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      why_ = std::string("mount -t tmpfs -o ") + options + ": " + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }

  ~SmallTmpfs() {
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& root() const { return root_; }

  std::uintmax_t freeBytes() const {
    struct statvfs status {};
    if (::statvfs(root_.c_str(), &status) != 0) throw std::runtime_error("statvfs failed");
    return static_cast<std::uintmax_t>(status.f_bavail) * status.f_frsize;
  }

  std::uintmax_t blockBytes() const {
    struct statvfs status {};
    if (::statvfs(root_.c_str(), &status) != 0) throw std::runtime_error("statvfs failed");
    return status.f_frsize;
  }

  // Fills the file system up to `bytes` of free space (a multiple of the
  // block size) with the file `filler` at its root; a second call sets it
  // anew.
  void leaveFree(std::uintmax_t bytes) {
    const std::filesystem::path filler = root_ / "filler";
    std::error_code ignored;
    std::filesystem::remove(filler, ignored);
    const std::uintmax_t available = freeBytes();
    if (available < bytes) throw std::runtime_error("not that much space to leave");
    if (available > bytes) {
      const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (descriptor < 0) throw std::runtime_error("cannot create the filler");
      const int error =
          ::posix_fallocate(descriptor, 0, static_cast<off_t>(available - bytes));
      ::close(descriptor);
      if (error != 0) throw std::runtime_error("cannot fill the file system");
    }
    if (freeBytes() != bytes) throw std::runtime_error("the free space is not as asked");
  }

  // Lets the file system take exactly `count` more files (inodes) than it
  // holds now: with none, the folder takes no new file at all.
  void leaveFreeFiles(std::uintmax_t count) {
    struct statvfs status {};
    if (::statvfs(root_.c_str(), &status) != 0) throw std::runtime_error("statvfs failed");
    const std::uintmax_t used = status.f_files - status.f_ffree;
    const std::string options = "nr_inodes=" + std::to_string(used + count);
    if (::mount(nullptr, root_.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV,
                options.c_str()) != 0) {
      throw std::runtime_error("remount with " + options + ": " + std::strerror(errno));
    }
    if (::statvfs(root_.c_str(), &status) != 0 || status.f_ffree != count) {
      throw std::runtime_error("the free files are not as asked");
    }
  }

 private:
  // Once per test process: the mounts made afterwards are seen by it and the
  // programs it starts only.
  bool enterOwnMountNamespace() {
    static std::string failure = [] {
      if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
      }
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("mount --make-rprivate /: ") + std::strerror(errno);
      }
      return std::string();
    }();
    why_ = failure;
    return failure.empty();
  }

  std::filesystem::path root_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace orvek::testing
