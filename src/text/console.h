#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_sink.h"

namespace orvek {

// The console: lines typed on standard input, the dialogue on standard
// output, and file-error reports, stop messages and warnings on standard
// error.
class Console : public LineSink {
 public:
  Console(std::istream& in, std::ostream& out, std::ostream& err)
      : in_(in), out_(out), errors_(*this, err) {}
  // A console whose reports share the one output stream.
  Console(std::istream& in, std::ostream& out) : Console(in, out, out) {}

  void write(std::string_view text) override;
  // One line typed on the console, without its line end; false when the
  // console input has ended.
  bool readLine(std::string& line);
  void flush();
  // Where reports go.  Standard output is flushed before each, so that a
  // terminal shows the lines in the order they were written.
  LineSink& errors() { return errors_; }

  // A warning on the report stream ("WARNING - " and the text), counted.
  void warn(std::string_view text);
  int warningCount() const { return static_cast<int>(warnings_.size()); }
  // The texts of the warnings so far, in order.
  const std::vector<std::string>& warningTexts() const { return warnings_; }

  // True once writing standard output has failed; outputError() is the
  // system's error number then (0 when it was not told).
  bool outputFailed() const { return outputFailed_; }
  int outputError() const { return outputError_; }

 private:
  // Notes the first failure of standard output with its error number.
  void noteOutputState();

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
  std::vector<std::string> warnings_;
  bool outputFailed_ = false;
  int outputError_ = 0;
};

}  // namespace orvek
