#include "text/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "model/run_stop.h"
#include "text/number_text.h"

namespace orvek {

std::string fullPath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(name, error);
  return error ? name : path.lexically_normal().string();
}

bool Console::readLine(std::string& line) {
  out_.flush();
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

namespace {

// What an output file holds before it writes.
constexpr std::size_t OUTPUT_HELD_BYTES = 64 * 1024;
// What an input file reads at a time.
constexpr std::size_t INPUT_PIECE_BYTES = 64 * 1024;

// Mode of a new file: as any program creates one, less the umask.
constexpr mode_t NEW_FILE_MODE = 0666;

// Writes all of `size` bytes; 0 or the error number.
int writeAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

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

// A name beside `name`, in the same folder, that no other file has: a dot,
// the name, the process number and a count.
std::string temporaryNameFor(const std::string& name) {
  static const long processId = static_cast<long>(::getpid());
  static unsigned counter = 0;
  const std::size_t slash = name.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  return name.substr(0, base) + "." + name.substr(base) + "." + std::to_string(processId) +
         "-" + std::to_string(++counter) + ".tmp";
}

}  // namespace

OutputTextFile::OutputTextFile(std::string name, OutputMode mode) : name_(std::move(name)) {
  openTemporary();
  if (mode == OutputMode::ReplaceAtOnce) takeName();
  buffer_.reserve(OUTPUT_HELD_BYTES);
}

// A new file under a name of its own, never through a link: the name is held
// for removal on a stop before the file exists.
void OutputTextFile::openTemporary() {
  constexpr unsigned ATTEMPTS = 100;
  for (unsigned attempt = 0; attempt < ATTEMPTS; ++attempt) {
    temporaryName_ = temporaryNameFor(name_);
    temporarySlot_ = temporary_names::hold(temporaryName_);
    if (temporarySlot_ < 0) fail("cannot create the file", errno);
    descriptor_ = ::open(temporaryName_.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NEW_FILE_MODE);
    if (descriptor_ >= 0) return;
    const int error = errno;
    temporary_names::release(temporarySlot_);
    temporarySlot_ = -1;
    temporaryName_.clear();
    if (error != EEXIST) fail("cannot create the file", error);
  }
  fail("cannot create the file", EEXIST);
}

// The file takes its name, replacing what had it; when it cannot, it is
// removed and the descriptor closed.
void OutputTextFile::takeName() {
  const int error = ::rename(temporaryName_.c_str(), name_.c_str()) == 0 ? 0 : errno;
  if (error != 0) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    ::unlink(temporaryName_.c_str());
  }
  temporary_names::release(temporarySlot_);
  temporarySlot_ = -1;
  temporaryName_.clear();
  if (error != 0) fail("cannot create the file", error);
}

OutputTextFile::~OutputTextFile() {
  if (descriptor_ < 0) return;
  if (temporaryName_.empty()) {
    writeAll(descriptor_, buffer_.data(), buffer_.size());
    ::close(descriptor_);
    return;
  }
  ::close(descriptor_);
  ::unlink(temporaryName_.c_str());
  temporary_names::release(temporarySlot_);
}

void OutputTextFile::flushBuffer() {
  const int error = writeAll(descriptor_, buffer_.data(), buffer_.size());
  buffer_.clear();
  if (error != 0) fail("cannot write the file", error);
}

void OutputTextFile::write(std::string_view text) {
  if (descriptor_ < 0) fail("write to a closed file", 0);
  if (buffer_.size() + text.size() > OUTPUT_HELD_BYTES) {
    flushBuffer();
    if (text.size() >= OUTPUT_HELD_BYTES) {
      const int error = writeAll(descriptor_, text.data(), text.size());
      if (error != 0) fail("cannot write the file", error);
      return;
    }
  }
  buffer_.append(text);
}

void OutputTextFile::close() {
  if (descriptor_ < 0) return;
  int error = writeAll(descriptor_, buffer_.data(), buffer_.size());
  buffer_.clear();
  // A file system may report a failed write only when the file is closed.
  if (::close(descriptor_) != 0 && error == 0) error = errno;
  descriptor_ = -1;
  if (temporaryName_.empty()) {
    if (error != 0) fail("cannot write the file", error);
    return;
  }
  if (error != 0) {
    ::unlink(temporaryName_.c_str());
    temporary_names::release(temporarySlot_);
    temporarySlot_ = -1;
    fail("cannot write the file", error);
  }
  takeName();
}

void OutputTextFile::fail(const std::string& cause, int error) const {
  std::string detail;
  if (error != 0) detail = std::strerror(error);
  throw FileError(cause, fullPath(name_), detail);
}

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

namespace temporary_names {

namespace {

constexpr int SLOTS = 16;
constexpr std::size_t NAME_BYTES = 4096;

// Written only outside the handler, read by it: a slot's name is complete
// before its flag is set, and its flag is cleared before the name changes.
char heldNames[SLOTS][NAME_BYTES];
std::atomic<bool> isHeld[SLOTS];
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeHeldNamesAndStop(int signal) {
  for (int slot = 0; slot < SLOTS; ++slot) {
    if (isHeld[slot].load()) ::unlink(heldNames[slot]);
  }
  // The action is the default again (SA_RESETHAND): the signal, blocked
  // while this runs, ends the program as soon as the handler returns.
  ::raise(signal);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = removeHeldNamesAndStop;
  sigemptyset(&action.sa_mask);
  for (const int signal : STOP_SIGNALS) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESETHAND;
  for (const int signal : STOP_SIGNALS) {
    struct sigaction previous {};
    if (::sigaction(signal, &action, &previous) == 0 && previous.sa_handler == SIG_IGN) {
      ::sigaction(signal, &previous, nullptr);  // left ignored, as the caller wants
    }
  }
}

}  // namespace

int hold(const std::string& name) {
  if (name.size() >= NAME_BYTES) {
    errno = ENAMETOOLONG;
    return -1;
  }
  installHandlers();
  for (int slot = 0; slot < SLOTS; ++slot) {
    if (isHeld[slot].load()) continue;
    std::memcpy(heldNames[slot], name.c_str(), name.size() + 1);
    isHeld[slot].store(true);
    return slot;
  }
  errno = EMFILE;
  return -1;
}

void release(int slot) {
  if (slot >= 0 && slot < SLOTS) isHeld[slot].store(false);
}

}  // namespace temporary_names

namespace {

std::string columnsText(std::size_t first, std::size_t width) {
  return "columns " + std::to_string(first) + "-" + std::to_string(first + width - 1);
}

// The w columns from `column` (1-based); columns past the end are blanks.
std::string fieldText(const std::string& line, std::size_t column, std::size_t width) {
  std::string field;
  if (column - 1 < line.size()) field = line.substr(column - 1, width);
  field.resize(width, ' ');
  return field;
}

// Shows a field in a report without control characters.
std::string printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A character that belongs to a number typed next to a field.
bool isNumberCharacter(char c) { return isDigit(c) || c == '+' || c == '-' || c == '.'; }

// Column `column` (from 1) of a line; a blank beyond its end.
char columnOf(const std::string& line, std::size_t column) {
  return column >= 1 && column <= line.size() ? line[column - 1] : ' ';
}

// The field without its blanks, between quotation marks, as a warning
// shows it.
std::string shownField(const std::string& field) {
  std::string text(1, '"');
  for (const char c : field) {
    if (c != ' ') text += c;
  }
  text += '"';
  return printable(text);
}

class RecordReader {
 public:
  RecordReader(InputTextFile& file, EndOfFileAdvice advice) : file_(file), advice_(advice) {}

  void nextLine() {
    lastFieldEnd_ = 0;
    if (!file_.nextLine(line_)) {
      const int last = file_.lineNumber();
      const std::string where =
          last == 0 ? "row " + std::to_string(last + 1) + " is missing: the file is empty"
                    : "row " + std::to_string(last + 1) +
                          " is missing: the file ends after row " + std::to_string(last);
      throw FileError("end-of-file during read", fullPath(file_.name()), where,
                      advice_ ? advice_(file_) : std::string());
    }
    column_ = 1;
  }

  void tab(int column) { column_ = static_cast<std::size_t>(column); }

  float real(int width, int decimals) {
    const std::string field = fieldText(line_, column_, static_cast<std::size_t>(width));
    const std::optional<float> value = parseRealField(field, decimals);
    if (!value) {
      throw FileError("input conversion error", fullPath(file_.name()),
                      "row " + std::to_string(file_.lineNumber()) + ", " +
                          columnsText(column_, static_cast<std::size_t>(width)) + ": \"" +
                          printable(field) + "\" is not a number (or is too large)");
    }
    noteLikelyMisreads(field, *value, static_cast<std::size_t>(width), decimals);
    lastFieldEnd_ = column_ + static_cast<std::size_t>(width) - 1;
    column_ += static_cast<std::size_t>(width);
    return *value;
  }

  std::string text(int width) {
    std::string field = fieldText(line_, column_, static_cast<std::size_t>(width));
    column_ += static_cast<std::size_t>(width);
    return field;
  }

 private:
  // A value typed without a decimal point takes implied decimals; a number
  // that runs on beyond the field's edge is read in part.
  void noteLikelyMisreads(const std::string& field, float value, std::size_t width,
                          int decimals) {
    const bool hasDigit = field.find_first_of("0123456789") != std::string::npos;
    if (decimals > 0 && hasDigit && field.find('.') == std::string::npos) {
      file_.addWarning(file_.lineNumber(), column_, width,
                       shownField(field) + " has no decimal point and reads as " +
                           decimalText(double{value}, decimals) + " (the last " +
                           std::to_string(decimals) + " digits taken as decimals)");
    }
    const std::size_t last = column_ + width - 1;
    // A boundary shared with the field read just before is reported once.
    const bool leftRunsIn = column_ - 1 != lastFieldEnd_ &&
                            isNumberCharacter(columnOf(line_, column_ - 1)) &&
                            columnOf(line_, column_) != ' ';
    const bool rightRunsOut =
        isNumberCharacter(columnOf(line_, last + 1)) && columnOf(line_, last) != ' ';
    if (leftRunsIn || rightRunsOut) {
      file_.addWarning(file_.lineNumber(), column_, width,
                       std::string("a number runs across the ") +
                           (leftRunsIn ? "left" : "right") + " edge of the field; only " +
                           shownField(field) + " is read, as " +
                           decimalText(double{value}, decimals));
    }
  }

  InputTextFile& file_;
  EndOfFileAdvice advice_;
  std::string line_;
  std::size_t column_ = 1;
  std::size_t lastFieldEnd_ = 0;  // the last column of the field read before, or 0
};

}  // namespace

void readLines(InputTextFile& file, const FieldList& list,
               std::initializer_list<FieldTarget> targets, EndOfFileAdvice advice) {
  RecordReader reader(file, advice);
  reader.nextLine();
  auto next = targets.begin();
  for (const FieldItem& item : list.items()) {
    if (item.takesValue() && next == targets.end()) break;  // values all read
    switch (item.kind) {
      case FieldItem::Kind::Real: {
        float* const* target = std::get_if<float*>(&*next++);
        if (!target) throw std::invalid_argument("F needs a float target");
        **target = reader.real(item.width, item.decimals);
        break;
      }
      case FieldItem::Kind::TextIn: {
        std::string* const* target = std::get_if<std::string*>(&*next++);
        if (!target) throw std::invalid_argument("Aw needs a text target");
        **target = reader.text(item.width);
        break;
      }
      case FieldItem::Kind::Integer:
      case FieldItem::Kind::Text:
        throw std::invalid_argument("I and A are output items");
      case FieldItem::Kind::Tab:
        reader.tab(item.width);
        break;
      case FieldItem::Kind::Slash:
        reader.nextLine();
        break;
      case FieldItem::Kind::Skip:
      case FieldItem::Kind::Literal:
        break;
    }
  }
  if (next != targets.end()) throw std::invalid_argument("too many targets for the field list");
}

}  // namespace orvek
