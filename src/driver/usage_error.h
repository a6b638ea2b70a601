// A usage error on the command line, and the one way its message is made.
#pragma once

#include <string>

namespace orvek {

// An unknown option, a missing or bad option value or a stray argument.
struct UsageError {
  std::string message;  // one line, naming what was wrong
};

// "orvek: <what> (see orvek --help)".
inline UsageError usageError(const std::string& what) {
  return {"orvek: " + what + " (see orvek --help)"};
}

}  // namespace orvek
