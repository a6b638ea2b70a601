// File names as the program opens and reports them.
#pragma once

#include <string>

namespace orvek {

// The full path of a name in the run's folder, for error reports.
std::string fullPath(const std::string& name);

// The folder a run names its files in.  A single run works in the
// process's working folder (which --dir enters before any file is touched);
// in a batch, whose threads share one working folder, each worker names the
// folder of the route it runs, and every file of the route is opened
// relative to that folder: the process never changes folder.
namespace run_folder {

// The folder's descriptor for the *at() calls: AT_FDCWD for the working
// folder.
int descriptor();

}  // namespace run_folder

// Makes `folder` the run's folder for this thread while it lives.  Throws
// FileError when the folder cannot be opened.
class RunFolderScope {
 public:
  explicit RunFolderScope(const std::string& folder);
  // The folder `name` (one name, no slash) inside the folder open as
  // `parentDescriptor` (whose full path is `parentPath`), never through a
  // symbolic link: a name that is a link, or was swapped for one, throws
  // FileError and nothing is opened through it.
  RunFolderScope(int parentDescriptor, const std::string& parentPath, const std::string& name);
  ~RunFolderScope();
  RunFolderScope(const RunFolderScope&) = delete;
  RunFolderScope& operator=(const RunFolderScope&) = delete;

 private:
  int previousDescriptor_;
  std::string previousPath_;
};

}  // namespace orvek
