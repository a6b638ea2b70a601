// Line output to the console and to files, line input from files, and the
// read operation of a field list.  File failures throw FileError.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/fixed_fields.h"

namespace orvek {

// The full path of a name in the working folder, for error reports.
std::string fullPath(const std::string& name);

// Where write operations go: the console or an open text file.  The text
// handed over is whole lines with their line ends.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void write(std::string_view text) = 0;

  void writeLines(const FieldList& list, std::initializer_list<FieldValue> values) {
    lineText_.clear();
    appendLines(lineText_, list, values);
    write(lineText_);
  }
  void writeMessage(std::initializer_list<std::string_view> texts) {
    write(messageLine(texts));
  }

 private:
  // The text of the latest write operation, kept so that its space serves
  // the next one.
  std::string lineText_;
};

// The console: lines typed on standard input, the dialogue on standard
// output, and file-error reports, stop messages and warnings on standard
// error.
class Console : public LineSink {
 public:
  Console(std::istream& in, std::ostream& out, std::ostream& err)
      : in_(in), out_(out), errors_(*this, err) {}
  // A console whose reports share the one output stream.
  Console(std::istream& in, std::ostream& out) : Console(in, out, out) {}

  void write(std::string_view text) override { out_ << text; }
  // One line typed on the console, without its line end; false when the
  // console input has ended.
  bool readLine(std::string& line);
  void flush() { out_.flush(); }
  // Where reports go.  Standard output is flushed before each, so that a
  // terminal shows the lines in the order they were written.
  LineSink& errors() { return errors_; }

 private:
  class ErrorStream : public LineSink {
   public:
    ErrorStream(Console& console, std::ostream& err) : console_(console), err_(err) {}
    void write(std::string_view text) override {
      console_.flush();
      err_ << text;
      err_.flush();
    }

   private:
    Console& console_;
    std::ostream& err_;
  };

  std::istream& in_;
  std::ostream& out_;
  ErrorStream errors_;
};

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

// A text file written for the run.  Lines are collected in memory and
// reach the file in pieces of 64 KiB, the rest when it is closed.  Failures
// throw FileError naming the file by its full path (the final name, never a
// temporary one).
class OutputTextFile : public LineSink {
 public:
  explicit OutputTextFile(std::string name,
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
  const std::string& name() const { return name_; }

 private:
  void openTemporary();
  void takeName();
  void flushBuffer();
  [[noreturn]] void fail(const std::string& cause, int error) const;

  std::string name_;
  std::string temporaryName_;  // empty once the file has its name
  int temporarySlot_ = -1;     // the temporary name's place among the names a stop removes
  int descriptor_ = -1;
  std::string buffer_;
};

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

// Names of files that exist only while the run writes them.  A run stopped
// by SIGINT, SIGTERM or SIGHUP removes every name held here before it ends
// with the signal; the handlers are installed when the first name is held
// (a signal that was ignored stays ignored).  A name relative to the working
// folder stays relative to it: the program enters its folder (--dir) before
// it writes any file and never changes folder after.
// hold() returns the name's place, or -1 with errno set when the name is too
// long (ENAMETOOLONG) or too many names are held at once (EMFILE).
namespace temporary_names {
int hold(const std::string& name);
void release(int slot);
}  // namespace temporary_names

// Where a read operation puts a value: a float for Fw.d, a text for Aw.
using FieldTarget = std::variant<float*, std::string*>;

// Advice added to an end-of-file report, for instance how to make the file.
using EndOfFileAdvice = std::string (*)(const InputTextFile& file);

// One read operation: begins on the next unread line, fills the targets in
// order, carries out the Tc and / items that follow the last value, and
// leaves the rest of its last line unread.  Throws FileError with the cause
// "end-of-file during read" or "input conversion error".
void readLines(InputTextFile& file, const FieldList& list,
               std::initializer_list<FieldTarget> targets,
               EndOfFileAdvice advice = nullptr);

}  // namespace orvek
