#include "text/console.h"

#include <cerrno>

namespace orvek {

bool Console::readLine(std::string& line) {
  flush();
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void Console::flush() {
  errno = 0;
  out_.flush();
  if (!out_ && !outputFailed_) {
    outputFailed_ = true;
    outputError_ = errno;
  }
}

void Console::warn(std::string_view text) {
  errors_.writeMessage({"WARNING - ", text});
  ++warnings_;
}

}  // namespace orvek
