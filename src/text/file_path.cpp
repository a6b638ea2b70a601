#include "text/file_path.h"

#include <filesystem>

namespace orvek {

std::string fullPath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(name, error);
  return error ? name : path.lexically_normal().string();
}

}  // namespace orvek
