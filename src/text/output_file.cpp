#include "text/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "model/run_stop.h"
#include "text/temporary_names.h"

namespace orvek {

namespace {

// What an output file holds before it writes.
constexpr std::size_t OUTPUT_HELD_BYTES = 64 * 1024;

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

// A name beside `name`, in the same folder, that no other file has: a dot,
// the name, the process number and a count.
std::string temporaryNameFor(const std::string& name) {
  static const long processId = static_cast<long>(::getpid());
  static std::atomic<unsigned> counter = 0;
  const std::size_t slash = name.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  return name.substr(0, base) + "." + name.substr(base) + "." + std::to_string(processId) +
         "-" + std::to_string(++counter) + ".tmp";
}


}  // namespace

OutputTextFile::OutputTextFile(RunFolder folder, std::string name, OutputMode mode)
    : folder_(std::move(folder)), name_(std::move(name)) {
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
    temporarySlot_ = temporary_names::hold(folder_.fullPath(temporaryName_));
    if (temporarySlot_ < 0) fail("cannot create the file", errno);
    descriptor_ = ::openat(folder_.descriptor(), temporaryName_.c_str(),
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

void OutputTextFile::takeName() {
  if (temporaryName_.empty()) return;
  const int folder = folder_.descriptor();
  const int error =
      ::renameat(folder, temporaryName_.c_str(), folder, name_.c_str()) == 0 ? 0 : errno;
  if (error != 0) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    ::unlinkat(folder, temporaryName_.c_str(), 0);
  }
  temporary_names::release(temporarySlot_);
  temporarySlot_ = -1;
  temporaryName_.clear();
  if (error != 0) fail("cannot create the file", error);
}

OutputTextFile::~OutputTextFile() {
  if (!temporaryName_.empty()) {
    if (descriptor_ >= 0) ::close(descriptor_);
    ::unlinkat(folder_.descriptor(), temporaryName_.c_str(), 0);
    temporary_names::release(temporarySlot_);
    return;
  }
  if (descriptor_ < 0) return;
  writeAll(descriptor_, buffer_.data(), buffer_.size());
  ::close(descriptor_);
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

void OutputTextFile::finish() {
  if (descriptor_ < 0) return;
  int error = writeAll(descriptor_, buffer_.data(), buffer_.size());
  buffer_.clear();
  // A file system may report a failed write only when the file is closed.
  if (::close(descriptor_) != 0 && error == 0) error = errno;
  descriptor_ = -1;
  if (error == 0) return;
  if (!temporaryName_.empty()) {
    ::unlinkat(folder_.descriptor(), temporaryName_.c_str(), 0);
    temporary_names::release(temporarySlot_);
    temporarySlot_ = -1;
    temporaryName_.clear();
  }
  fail("cannot write the file", error);
}

void OutputTextFile::close() {
  finish();
  takeName();
}

void OutputTextFile::fail(const std::string& cause, int error) const {
  std::string detail;
  if (error != 0) detail = std::strerror(error);
  throw FileError(cause, folder_.fullPath(name_), detail);
}

void nameAsOneSet(std::initializer_list<OutputTextFile*> files) {
  for (OutputTextFile* file : files) file->finish();
  const StopSignalsHeld held;
  for (OutputTextFile* file : files) file->takeName();
}

}  // namespace orvek
