// The text of the coordinates in the KML document: every number goes
// through the scratch file SCRATCH_PAD, written there in its fixed field and
// read back as text without the blanks of the field.
#pragma once

#include <string>

#include "model/track_table.h"
#include "text/fixed_fields.h"
#include "text/text_files.h"

namespace orvek {

inline constexpr const char* SCRATCH_PAD_FILE = "SCRATCH_PAD";

// Single-precision factor from feet (Elev) to the metres of a coordinate.
inline constexpr float FEET_TO_METRES = 0.3048f;

// The fields of the three numbers of a coordinate tuple.
const FieldList& longitudeField();  // F10.5, degrees
const FieldList& latitudeField();   // F9.5, degrees
const FieldList& altitudeField();   // F9.3, metres

// The scratch file, open for writing and reading from construction until
// closeAndRemove().  A file of that name already in the working folder is
// used as it is.  Every conversion works on one descriptor with positioned
// writes and reads, so no conversion reopens, seeks or flushes anything.
// Failures throw FileError naming SCRATCH_PAD by its full path.
class ScratchPad {
 public:
  ScratchPad();
  // Closes and removes the file if closeAndRemove() has not done it (a run
  // that stops with an error leaves no scratch file either); never throws.
  ~ScratchPad();
  ScratchPad(const ScratchPad&) = delete;
  ScratchPad& operator=(const ScratchPad&) = delete;

  // The number written in `field` (a single Fw.d item) without its leading
  // blanks: 1 to 10 characters, asterisks when the number does not fit.
  std::string numberText(float value, const FieldList& field);

  // Closes the file and deletes it.
  void closeAndRemove();

 private:
  [[noreturn]] void fail(const char* cause, int error) const;
  void writeAt0(const std::string& line);

  int descriptor_ = -1;
  long long length_ = -1;  // the file's length in bytes; -1 while unknown
};

// The tuple "longitude,latitude,altitude" of point p of variant v, the
// altitude in metres; at most 30 characters.
std::string coordinateTuple(ScratchPad& scratch, const TrackTable& table, int variant,
                            int point);

// One line of a coordinates list: 13 blanks, the tuple, blanks up to 93
// characters.
void coordinateLine(LineSink& kml, ScratchPad& scratch, const TrackTable& table, int variant,
                    int point);

}  // namespace orvek
