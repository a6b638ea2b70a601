// The program without the terrain check hands its --terrain runs over.
#include "driver/terrain_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "model/run_stop.h"

namespace orvek {

namespace {

// The program with the terrain check: beside this program's own file.
std::filesystem::path terrainProgramPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return TERRAIN_PROGRAM;
  return self.parent_path() / TERRAIN_PROGRAM;
}

}  // namespace

void handOverTerrainRun(const ProgramOptions& options, const std::vector<std::string>& arguments) {
  if (options.terrainFiles.empty()) return;
  const std::string program = terrainProgramPath().string();
  std::vector<std::string> words;
  words.push_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  const int error = errno;
  throw FileError("cannot start the terrain check program", program, std::strerror(error),
                  "Install orvek-terrain beside orvek; it is built with it.");
}

}  // namespace orvek
