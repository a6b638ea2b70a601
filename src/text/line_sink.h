#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "text/fixed_fields.h"

namespace orvek {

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
  // One line as it stands, its line end added.
  void writeLine(std::string_view text) {
    lineText_.assign(text);
    lineText_ += LINE_END;
    write(lineText_);
  }

 private:
  // The text of the latest write operation, kept so that its space serves
  // the next one.
  std::string lineText_;
};

}  // namespace orvek
