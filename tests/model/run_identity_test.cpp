/*
 * Checks that utcDateTimeText writes seconds since the Unix epoch as a UTC date and time.
 */
#include "model/run_identity.h"

#include <gtest/gtest.h>

namespace orvek {
namespace {

TEST(RunIdentity, TimesAreWrittenInUtc) {
  EXPECT_EQ(utcDateTimeText(0), "1970-01-01 00:00:00 UTC");
  EXPECT_EQ(utcDateTimeText(1797501787), "2026-12-17 10:03:07 UTC");
}

}  // namespace
}  // namespace orvek
