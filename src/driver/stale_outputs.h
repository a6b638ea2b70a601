// Outputs of an earlier run left beside a run that stopped or failed: the
// files of the run's name that were in the folder before it and that it did
// not get to replace, named on the console so that nobody takes them for
// this run's results.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "driver/options.h"
#include "text/file_path.h"

namespace orvek {

// The output files a run of `runName` writes with these options, in the
// order the console names them: allTracks.txt, the KML document, and the
// files of --wgs84, --terrain (and --obstacles), --profile and --report.
std::vector<std::string> runOutputNames(const ProgramOptions& options, const std::string& runName);

// Which of some outputs are in the run's folder as regular files, and as
// what file, taken before the run writes any of them.
class EarlierOutputs {
 public:
  EarlierOutputs(RunFolder folder, const std::vector<std::string>& names);

  // Those that are still the same files (not replaced since), in the
  // order given.
  std::vector<std::string> notReplaced() const;

 private:
  struct Earlier {
    std::string name;
    dev_t device;
    ino_t inode;
    long changedSeconds;
    long changedNanoseconds;
  };
  RunFolder folder_;
  std::vector<Earlier> earlier_;
};

// "allTracks.txt, OrvekOUT_X.kml and OrvekREPORT_X.html are from an earlier
// run and were not replaced" ("... is from an earlier run and was not
// replaced" for one); empty for none.
std::string notReplacedText(const std::vector<std::string>& names);

}  // namespace orvek
