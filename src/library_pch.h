// The standard headers most of the program's files include, parsed once
// per library when the build is made with ORVEK_FAST_BUILD (see
// CMakeLists.txt).  Every file still includes what it uses itself, and the
// development trees, built without it, show a file that does not.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>
