// The input files of a run, read line by line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orvek {

// A text file read line by line; a line may end in LF or CR LF.
class InputTextFile {
 public:
  // A missing file is created empty, as a user who has not yet made it
  // will find it; never through a symbolic link.  A name that is not a
  // regular file (a folder, a FIFO, a device) is refused without waiting
  // for it.  A symbolic link to a regular file is read like the file.
  explicit InputTextFile(std::string name);
  ~InputTextFile();
  InputTextFile(const InputTextFile&) = delete;
  InputTextFile& operator=(const InputTextFile&) = delete;

  // The next line without its line end; false at the end of the file.
  bool nextLine(std::string& line);
  // The number of the last line returned (0 before the first).
  int lineNumber() const { return lineNumber_; }
  const std::string& name() const { return name_; }
  // True when the file held no line at all when the first read met its end.
  bool wasEmpty() const { return lineNumber_ == 0; }
  // The last line returned, without its line end.
  const std::string& lastLine() const { return lastLine_; }

  // Likely misreads found while reading (a value without a decimal point, a
  // number running across the edge of its field), one text each, naming the
  // file, row and columns.  They change nothing that is read.
  const std::vector<std::string>& warnings() const { return warnings_; }
  void addWarning(int row, std::size_t firstColumn, std::size_t width, const std::string& text);

 private:
  int openOrCreate();
  bool fillBuffer();
  [[noreturn]] void fail(const std::string& cause, int error) const;

  std::string name_;
  int descriptor_ = -1;
  std::string buffer_;
  std::size_t next_ = 0;  // the first unread character of buffer_
  bool ended_ = false;
  int lineNumber_ = 0;
  std::string lastLine_;
  std::vector<std::string> warnings_;
};

}  // namespace orvek
