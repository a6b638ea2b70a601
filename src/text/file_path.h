// File names as the program opens and reports them.
#pragma once

#include <memory>
#include <string>
#include <utility>

namespace orvek {

// The full path of a name taken in the process's working folder, which the
// program never changes: where the command line's names and GDAL's are
// taken.  The name as given when the working folder cannot be had.
std::string workingFolderPath(const std::string& name);

// The folder a run names its files in, handed to everything that opens or
// reports one of its files.  A single run works in the working folder, or
// in the folder of --dir; each route of a batch in its own folder, opened
// inside the batch folder, so that routes run by several threads at once
// keep apart.  Every file of the run is opened relative to the folder's
// descriptor: the process never changes folder.  Copies share the open
// folder, which is closed with the last of them.
class RunFolder {
 public:
  // The working folder.
  RunFolder() = default;

  // The folder `folder` taken in this one (a link to a folder is followed).
  // Throws FileError when it cannot be opened.
  RunFolder enter(const std::string& folder) const;
  // The folder `name` (one name, no slash) inside this one, never through a
  // symbolic link: a name that is a link, or was swapped for one, throws
  // FileError and nothing is opened through it.
  RunFolder enterWithoutLinks(const std::string& name) const;

  // The folder's descriptor for the *at() calls: AT_FDCWD for the working
  // folder.
  int descriptor() const;
  // The full path of `name` taken in this folder, for reports.
  std::string fullPath(const std::string& name) const;

 private:
  struct Open;
  explicit RunFolder(std::shared_ptr<const Open> open) : open_(std::move(open)) {}

  std::shared_ptr<const Open> open_;  // null for the working folder
};

}  // namespace orvek
