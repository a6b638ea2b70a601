// File names as the program reports them.
#pragma once

#include <string>

namespace orvek {

// The full path of a name in the working folder, for error reports.
std::string fullPath(const std::string& name);

}  // namespace orvek
