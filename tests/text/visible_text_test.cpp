#include "text/visible_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace orvek {
namespace {

TEST(VisibleText, EscapesControlCharactersAndStrayBytesOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"N00W079.tif", "N00W079.tif"},
      {"ridge\nwest.tif", "ridge\\x0Awest.tif"},
      {"tab\there\r", "tab\\x09here\\x0D"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7F"},
      {"csi\xc2\x9b", "csi\\xC2\\x9B"},        // U+009B, a C1 control
      {"latin1 \xe9t\xe9", "latin1 \\xE9t\\xE9"},  // not UTF-8
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac"},  // "été €"
      {"non\xef\xbf\xbe\xef\xb7\x90\xf4\x8f\xbf\xbf",  // U+FFFE, U+FDD0, U+10FFFF
       "non\\xEF\\xBF\\xBE\\xEF\\xB7\\x90\\xF4\\x8F\\xBF\\xBF"},
      {"\xef\xbf\xbd", "\xef\xbf\xbd"},  // U+FFFD, the replacement character, is text
      {"back\\slash", "back\\\\slash"},
      {"\\x0A", "\\\\x0A"},  // a name that reads like an escape stays apart from one
      {"", ""},
  };
  for (const auto& [text, visible] : cases) {
    EXPECT_EQ(visibleText(text), visible) << visible;
  }
}

}  // namespace
}  // namespace orvek
