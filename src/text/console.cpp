#include "text/console.h"

#include <cerrno>

namespace orvek {

bool Console::readLine(std::string& line) {
  flush();
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void Console::write(std::string_view text) {
  if (outputFailed_) return;
  errno = 0;
  out_ << text;
  noteOutputState();
}

void Console::flush() {
  if (outputFailed_) return;
  errno = 0;
  out_.flush();
  noteOutputState();
}

void Console::noteOutputState() {
  if (out_ || outputFailed_) return;
  outputFailed_ = true;
  outputError_ = errno;
}

void Console::warn(std::string_view text) {
  errors_.writeMessage({"WARNING - ", text});
  warnings_.emplace_back(text);
}

}  // namespace orvek
