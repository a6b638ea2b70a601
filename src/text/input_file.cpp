#include "text/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "model/run_stop.h"

namespace orvek {

namespace {

// What an input file reads at a time.
constexpr std::size_t INPUT_PIECE_BYTES = 64 * 1024;

// Why an open file that must be a regular file is refused, in the words of
// the system's own reports; empty for a regular file.
std::string refusalOfNonRegularFile(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return std::strerror(errno);
  const mode_t mode = status.st_mode;
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "Is a FIFO (named pipe), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device, not a regular file";
  if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
  return "Not a regular file";
}

// The folder a file lies in, by its full path.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A whole number in the text, blanks around it ignored; -1 for anything else.
int wholeNumberIn(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return -1;
  const std::size_t last = text.find_last_not_of(' ');
  int number = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

}  // namespace

InputTextFile::InputTextFile(RunFolder folder, std::string name, std::string missingAdvice)
    : folder_(std::move(folder)), name_(std::move(name)) {
  descriptor_ = openForReading(missingAdvice);
  const std::string refusal = refusalOfNonRegularFile(descriptor_);
  if (!refusal.empty()) {
    ::close(descriptor_);
    throw FileError("cannot read the file", fullPath(), refusal);
  }
}

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
int InputTextFile::openForReading(const std::string& missingAdvice) {
  const int folder = folder_.descriptor();
  const int descriptor = ::openat(folder, name_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor >= 0) return descriptor;
  const int error = errno;
  if (error != ENOENT) fail("cannot open the file", error);
  struct stat link {};
  const bool danglingLink = ::fstatat(folder, name_.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISLNK(link.st_mode);
  throw FileError("not found in " + folderOf(fullPath()), fullPath(),
                  danglingLink ? "Is a symbolic link to a file that does not exist"
                               : std::strerror(error),
                  missingAdvice);
}

InputTextFile::~InputTextFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void InputTextFile::fail(const std::string& cause, int error) const {
  throw FileError(cause, fullPath(), std::strerror(error));
}

// Reads the next piece of the file after what is still unread; false at the
// end of the file.
bool InputTextFile::fillBuffer() {
  if (ended_) return false;
  buffer_.erase(0, next_);
  next_ = 0;
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + INPUT_PIECE_BYTES);
  ssize_t got;
  do {
    got = ::read(descriptor_, buffer_.data() + kept, INPUT_PIECE_BYTES);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    const int error = errno;
    buffer_.resize(kept);
    throw FileError("cannot read the file", fullPath(), std::strerror(error));
  }
  buffer_.resize(kept + static_cast<std::size_t>(got));
  if (got == 0) ended_ = true;
  return got > 0;
}

bool InputTextFile::nextLine(std::string& line) {
  line.clear();
  std::size_t end = buffer_.find('\n', next_);
  while (end == std::string::npos) {
    const std::size_t scanned = buffer_.size() - next_;
    if (scanned > MAX_LINE_BYTES + 1) failLineTooLong();  // + 1: a carriage return
    if (!fillBuffer()) break;
    end = buffer_.find('\n', next_ + scanned);
  }
  if (end == std::string::npos) {
    if (next_ == buffer_.size()) return false;  // nothing after the last line end
    end = buffer_.size();
  }
  line.assign(buffer_, next_, end - next_);
  next_ = end < buffer_.size() ? end + 1 : end;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > MAX_LINE_BYTES) failLineTooLong();
  ++lineNumber_;
  lastLine_ = line;
  return true;
}

void InputTextFile::failLineTooLong() const {
  throw FileError("line too long", fullPath(),
                  "row " + std::to_string(lineNumber_ + 1) + " holds more than " +
                      std::to_string(MAX_LINE_BYTES) +
                      " characters (the rows of this file are under 100)");
}

void InputTextFile::checkRowNumber() {
  if (rowNumberWarned_) return;
  const int held = wholeNumberIn(std::string_view(lastLine_).substr(0, 3));
  if (held < 0 || held == lineNumber_) return;
  rowNumberWarned_ = true;
  addWarning(lineNumber_, 1, 3,
             "the row holds the row number " + std::to_string(held) +
                 ": a row was probably " + (held > lineNumber_ ? "deleted" : "inserted") +
                 " above it; the values are still read by their place in the file");
}

void InputTextFile::addWarning(int row, std::size_t firstColumn, std::size_t width,
                               const std::string& text) {
  warnings_.push_back(fullPath() + ", row " + std::to_string(row) + ", columns " +
                      std::to_string(firstColumn) + "-" +
                      std::to_string(firstColumn + width - 1) + ": " + text);
}

}  // namespace orvek
