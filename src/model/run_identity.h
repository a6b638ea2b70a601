// Who wrote an output file: the run, when, with which program, from which
// input files.  The terrain table, the report page and the batch summary
// name their run with it, so that a file found later says where it came
// from.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace orvek {

// An input file by its full path, with the SHA-256 of its bytes as read (64
// lower-case hexadecimal digits).
struct InputFileRecord {
  std::string fullPath;
  std::string sha256;
};

struct RunIdentity {
  std::string runName;         // without trailing blanks
  std::string utcDateTime;     // as utcDateTimeText writes it
  std::string programVersion;  // "1.04", without trailing blanks
  std::vector<InputFileRecord> inputs;  // PATH_INPUT.txt, then TURN_INPUT.txt
};

// "2026-12-17 10:03:07 UTC".
std::string utcDateTimeText(std::time_t time);

}  // namespace orvek
