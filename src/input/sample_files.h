// The two sample input files written at the start of every run.
#pragma once

#include <string>

#include "text/file_path.h"

namespace orvek {

inline constexpr const char* SAMPLE_PATH_INPUT_FILE = "Sample_PATH_INPUT.txt";
inline constexpr const char* SAMPLE_TURN_INPUT_FILE = "Sample_TURN_INPUT.txt";

// The complete text of each sample file, CR LF line ends included.
std::string samplePathInputText();
std::string sampleTurnInputText();

// Writes (creates or replaces) both sample files in the run's folder.
void writeSampleFiles(const RunFolder& folder);

}  // namespace orvek
