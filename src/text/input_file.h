// The input files of a run, read line by line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text/file_path.h"

namespace orvek {

// A text file read line by line, its name taken in `folder` (the run's); a
// line may end in LF or CR LF.
class InputTextFile {
 public:
  // A missing file is a file error "not found in <folder>", with
  // `missingAdvice` as its advice; it is not created.  A name that is not a
  // regular file (a folder, a FIFO, a device) is refused without waiting
  // for it.  A symbolic link to a regular file is read like the file.
  InputTextFile(RunFolder folder, std::string name, std::string missingAdvice = {});
  ~InputTextFile();
  InputTextFile(const InputTextFile&) = delete;
  InputTextFile& operator=(const InputTextFile&) = delete;

  // The next line without its line end; false at the end of the file.  A
  // line longer than MAX_LINE_BYTES is a file error naming its row: the
  // file is read in pieces, never more than that beyond the line's start.
  bool nextLine(std::string& line);
  static constexpr std::size_t MAX_LINE_BYTES = 64 * 1024;
  // The number of the last line returned (0 before the first).
  int lineNumber() const { return lineNumber_; }
  const std::string& name() const { return name_; }
  // The file's full path, for reports.
  std::string fullPath() const { return folder_.fullPath(name_); }
  // True when the file held no line at all when the first read met its end.
  bool wasEmpty() const { return lineNumber_ == 0; }
  // The last line returned, without its line end.
  const std::string& lastLine() const { return lastLine_; }

  // Likely misreads found while reading (a value without a decimal point, a
  // number running across the edge of its field), one text each, naming the
  // file, row and columns.  They change nothing that is read.
  const std::vector<std::string>& warnings() const { return warnings_; }
  void addWarning(int row, std::size_t firstColumn, std::size_t width, const std::string& text);

  // The rows of the program's input files carry their own number in columns
  // 1-3 (" 07").  Called for each row a value is read from: the first row
  // that holds another number there than its place is warned about (a row
  // deleted or inserted above it); once per file.
  void checkRowNumber();

 private:
  int openForReading(const std::string& missingAdvice);
  bool fillBuffer();
  [[noreturn]] void fail(const std::string& cause, int error) const;
  [[noreturn]] void failLineTooLong() const;

  RunFolder folder_;
  std::string name_;
  int descriptor_ = -1;
  std::string buffer_;
  std::size_t next_ = 0;  // the first unread character of buffer_
  bool ended_ = false;
  int lineNumber_ = 0;
  std::string lastLine_;
  std::vector<std::string> warnings_;
  bool rowNumberWarned_ = false;
};

}  // namespace orvek
