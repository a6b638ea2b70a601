#include "model/run_identity.h"

#include <cstdio>

namespace orvek {

std::string utcDateTimeText(std::time_t time) {
  std::tm utc{};
  if (!::gmtime_r(&time, &utc)) return "unknown time";
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

}  // namespace orvek
