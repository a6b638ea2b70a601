#include "kml/coordinate_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "model/run_stop.h"

namespace orvek {

namespace {

// Width of the text read back from the scratch file, and of the buffers.
constexpr std::size_t READ_BACK_WIDTH = 10;
constexpr std::size_t BUFFER_WIDTH = 80;

const FieldList& coordinateLineFields() {
  static const FieldList list("13X, A");
  return list;
}

}  // namespace

const FieldList& longitudeField() {
  static const FieldList list("F10.5");
  return list;
}

const FieldList& latitudeField() {
  static const FieldList list("F9.5");
  return list;
}

const FieldList& altitudeField() {
  static const FieldList list("F9.3");
  return list;
}

ScratchPad::ScratchPad() {
  descriptor_ = ::open(SCRATCH_PAD_FILE, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor_ < 0) fail("cannot open the file", errno);
}

ScratchPad::~ScratchPad() {
  if (descriptor_ < 0) return;
  ::close(descriptor_);
  ::unlink(SCRATCH_PAD_FILE);
}

void ScratchPad::fail(const char* cause, int error) const {
  throw FileError(cause, fullPath(SCRATCH_PAD_FILE), error != 0 ? std::strerror(error) : "");
}

// Writes whole lines at the start of the file.
void ScratchPad::writeAt0(const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t written = ::pwrite(descriptor_, line.data() + done, line.size() - done,
                                     static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail("cannot write the file", written < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(written);
  }
}

std::string ScratchPad::numberText(float value, const FieldList& field) {
  if (descriptor_ < 0) fail("write to a closed file", 0);

  // The file is rewound and given a blank line, then rewound again and given
  // the field line, which replaces the blank line whole (a field line is
  // never shorter).  Nothing reads the file between the two, so the field
  // line goes straight to the start of the file with one positioned write.
  const std::string fieldLine = formatLines(field, {value});
  writeAt0(fieldLine);

  // The file must end after the field line.  A write that reaches past the
  // old end already leaves it there, so the file is cut only when it was
  // longer (a longer field before, or a file left from an earlier run).
  const auto newLength = static_cast<long long>(fieldLine.size());
  if (length_ < 0 || length_ > newLength) {
    while (::ftruncate(descriptor_, static_cast<off_t>(newLength)) != 0) {
      if (errno != EINTR) fail("cannot write the file", errno);
    }
  }
  length_ = newLength;

  // The first 10 characters of the first line; a shorter line reads as if
  // blank-filled.
  char buffer[READ_BACK_WIDTH];
  ssize_t got;
  do {
    got = ::pread(descriptor_, buffer, READ_BACK_WIDTH, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) fail("cannot read the file", errno);
  std::size_t lineLength = 0;
  while (lineLength < static_cast<std::size_t>(got) && buffer[lineLength] != '\r' &&
         buffer[lineLength] != '\n') {
    ++lineLength;
  }

  // Leading blanks moved to the end, then cut after the last non-blank.
  const std::string_view text(buffer, lineLength);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

void ScratchPad::closeAndRemove() {
  if (descriptor_ < 0) return;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0) fail("cannot close the file", errno);
  if (::unlink(SCRATCH_PAD_FILE) != 0) fail("cannot delete the file", errno);
}

std::string coordinateTuple(ScratchPad& scratch, const TrackTable& table, int variant,
                            int point) {
  // Formed in single precision: the altitude text follows the float product.
  const float altitudeMetres = table(variant, Elev, point) * FEET_TO_METRES;
  std::string tuple = scratch.numberText(table(variant, LONG, point), longitudeField());
  tuple += ',';
  tuple += scratch.numberText(table(variant, LAT, point), latitudeField());
  tuple += ',';
  tuple += scratch.numberText(altitudeMetres, altitudeField());
  return tuple;
}

void coordinateLine(LineSink& kml, ScratchPad& scratch, const TrackTable& table, int variant,
                    int point) {
  std::string buffer = coordinateTuple(scratch, table, variant, point);
  if (buffer.size() < BUFFER_WIDTH) buffer.resize(BUFFER_WIDTH, ' ');
  kml.writeLines(coordinateLineFields(), {buffer});
}

}  // namespace orvek
