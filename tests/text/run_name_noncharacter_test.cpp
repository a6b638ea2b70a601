// Unicode noncharacters are not text: a run name holding one is refused,
// typed, given with --name or taken from a batch folder, as a control
// character is; the characters beside them are taken.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "text/run_name.h"

namespace orvek {
namespace {

struct NoncharacterCase {
  const char* what;
  std::string name;
  const char* code;  // the noncharacter named in the refusal, or empty when taken
};

// The UTF-8 bytes of each code point, worked by hand.
const NoncharacterCase CASES[] = {
    {"U+FDD0, first of the block", "a\xEF\xB7\x90z", "U+FDD0"},
    {"U+FDEF, last of the block", "a\xEF\xB7\xAFz", "U+FDEF"},
    {"U+FFFE", "\xEF\xBF\xBE", "U+FFFE"},
    {"U+FFFF", "West\xEF\xBF\xBF", "U+FFFF"},
    {"U+1FFFE", "\xF0\x9F\xBF\xBE", "U+1FFFE"},
    {"U+FFFFF", "\xF3\xBF\xBF\xBF", "U+FFFFF"},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", "U+10FFFF"},
    {"U+FDCF, just before the block", "\xEF\xB7\x8F", ""},
    {"U+FDF0, just after the block", "\xEF\xB7\xB0", ""},
    {"U+FFFD, the replacement character", "\xEF\xBF\xBD", ""},
    {"U+1FFFD", "\xF0\x9F\xBF\xBD", ""},
    {"U+10FFFD", "\xF4\x8F\xBF\xBD", ""},
};

std::string refusal(const char* code) {
  return std::string("The run name holds the Unicode noncharacter ") + code +
         ", which the KML document and the report page cannot hold.";
}

TEST(RunNameNoncharacters, AreRefusedGivenOrTyped) {
  for (const NoncharacterCase& c : CASES) {
    SCOPED_TRACE(c.what);
    const bool refused = *c.code != '\0';
    std::string problem;
    const std::optional<std::string> given = runNameOfArgument(c.name, problem);
    EXPECT_EQ(given.has_value(), !refused);
    EXPECT_EQ(problem, refused ? refusal(c.code) : "");
    std::istringstream in(c.name + "\nsafe\n");
    std::ostringstream out;
    Console console(in, out);
    const std::optional<std::string> typed = readRunName(console);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->substr(0, refused ? 4 : c.name.size()), refused ? "safe" : c.name);
    EXPECT_EQ(out.str(), refused ? " ERROR - " + refusal(c.code) +
                                       "\r\n         Enter the run name again.\r\n"
                                 : "");
  }
}

}  // namespace
}  // namespace orvek
