// The text files a run writes, each replacing its earlier file whole.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "text/file_path.h"
#include "text/line_sink.h"

namespace orvek {

// When an output file takes its name.  Either way it is written as a new
// file under a temporary name in the same folder and renamed to its name,
// so that it replaces whatever file had the name (a symbolic link too, which
// is never followed; a folder is not replaced but reported).
enum class OutputMode {
  // When it is closed, complete: a run that fails or is stopped before
  // leaves the earlier file whole and no temporary file behind.
  ReplaceWhenComplete,
  // At once, empty, and then the lines reach it as the run goes (Tracks.txt,
  // which a run without turns leaves empty).
  ReplaceAtOnce,
};

// A text file written for the run, its name taken in `folder` (the run's).
// Lines are collected in memory and reach the file in pieces of 64 KiB, the
// rest when it is closed.  Failures throw FileError naming the file by its
// full path (the final name, never a temporary one).
class OutputTextFile : public LineSink {
 public:
  OutputTextFile(RunFolder folder, std::string name,
                 OutputMode mode = OutputMode::ReplaceWhenComplete);
  // A file that was to be replaced when complete and was not closed leaves
  // the earlier file as it was and removes its temporary file; a file that
  // took its name at once gets the lines written so far.  Never throws.
  ~OutputTextFile() override;
  OutputTextFile(const OutputTextFile&) = delete;
  OutputTextFile& operator=(const OutputTextFile&) = delete;

  void write(std::string_view text) override;
  // Writes what is left and closes the file, which then takes its name if it
  // has not yet.  A failure is reported like a failed write.
  void close();
  // The two halves of close(), for files that take their names together:
  // finish() writes what is left and closes the file, still under its
  // temporary name; takeName() renames it (a file that has its name already
  // is left alone).  A file finished and never named is removed.
  void finish();
  void takeName();
  const std::string& name() const { return name_; }

 private:
  void openTemporary();
  void flushBuffer();
  [[noreturn]] void fail(const std::string& cause, int error) const;

  RunFolder folder_;
  std::string name_;
  std::string temporaryName_;  // empty once the file has its name
  int temporarySlot_ = -1;     // the temporary name's place among the names a stop removes
  int descriptor_ = -1;
  std::string buffer_;
};

// Files that belong together (the files of one check) take their names as
// one set: every file is finished first, and only then do they take their
// names, in the order given, with the stop signals held off between the
// first rename and the last.  A run stopped before leaves every earlier
// file; one stopped during the renames ends when all have taken their
// names.  A failure to finish or rename one is reported as its close()
// would; files finished and not named are then removed.
void nameAsOneSet(std::initializer_list<OutputTextFile*> files);

}  // namespace orvek
