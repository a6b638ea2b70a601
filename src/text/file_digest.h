// The SHA-256 of a file, with which the outputs that identify their run
// name its input files.
#pragma once

#include <string>
#include <string_view>

namespace orvek {

// 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

// The SHA-256 of the file's bytes; throws FileError (naming the file by its
// full path) when it cannot be read.
std::string sha256OfFile(const std::string& name);

}  // namespace orvek
