#include "text/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/run_stop.h"
#include "text/file_path.h"

namespace orvek {

namespace {

// What an input file reads at a time.
constexpr std::size_t INPUT_PIECE_BYTES = 64 * 1024;

// Mode of a new file: as any program creates one, less the umask.
constexpr mode_t NEW_FILE_MODE = 0666;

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

}  // namespace

InputTextFile::InputTextFile(std::string name) : name_(std::move(name)) {
  descriptor_ = openOrCreate();
  const std::string refusal = refusalOfNonRegularFile(descriptor_);
  if (!refusal.empty()) {
    ::close(descriptor_);
    throw FileError("cannot read the file", fullPath(name_), refusal);
  }
}

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
int InputTextFile::openOrCreate() {
  constexpr int READ_FLAGS = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  int descriptor = ::open(name_.c_str(), READ_FLAGS);
  if (descriptor >= 0 || errno != ENOENT) {
    if (descriptor < 0) fail("cannot open the file", errno);
    return descriptor;
  }
  // Missing: created empty, and only under its own name.
  descriptor = ::open(name_.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      NEW_FILE_MODE);
  if (descriptor >= 0) return descriptor;
  if (errno != EEXIST) fail("cannot create the file", errno);
  // Something appeared under the name meanwhile, or the name is a link to
  // a file that does not exist, which is not created through the link.
  descriptor = ::open(name_.c_str(), READ_FLAGS);
  if (descriptor >= 0) return descriptor;
  if (errno == ENOENT) {
    throw FileError("cannot open the file", fullPath(name_),
                    "Is a symbolic link to a file that does not exist");
  }
  fail("cannot open the file", errno);
}

InputTextFile::~InputTextFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void InputTextFile::fail(const std::string& cause, int error) const {
  throw FileError(cause, fullPath(name_), std::strerror(error));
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
    throw FileError("cannot read the file", fullPath(name_), std::strerror(error));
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
  ++lineNumber_;
  lastLine_ = line;
  return true;
}

void InputTextFile::addWarning(int row, std::size_t firstColumn, std::size_t width,
                               const std::string& text) {
  warnings_.push_back(fullPath(name_) + ", row " + std::to_string(row) + ", columns " +
                      std::to_string(firstColumn) + "-" +
                      std::to_string(firstColumn + width - 1) + ": " + text);
}

}  // namespace orvek
