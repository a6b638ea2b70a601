// Text as it goes into the KML, SVG and HTML documents, and the small text
// helpers beside it.
#include "text/xml_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "text/plain_text.h"

namespace orvek {
namespace {

TEST(XmlText, EscapesTheFiveMarkupCharactersOnly) {
  EXPECT_EQ(escapeXmlText("O'Hare & <\"Sons\">"), "O&apos;Hare &amp; &lt;&quot;Sons&quot;&gt;");
  EXPECT_EQ(escapeXmlText("\t\x01\xff"), "\t\x01\xff");
}

TEST(XmlText, AnyBytesBecomeWellFormedXmlText) {
  const std::pair<std::string, std::string> cases[] = {
      {"Oxygen_12min_West", "Oxygen_12min_West"},
      {"a&b", "a&amp;b"},
      {"<>\"'", "&lt;&gt;&quot;&apos;"},
      {"\x01\t\n\x7f", "????"},                          // control characters
      {"\xff", "?"},                                      // no UTF-8 at all
      {"caf\xc3\xa9", "caf\xc3\xa9"},                     // é kept
      {"caf\xc3", "caf?"},                                // cut inside a character
      {"\xe0\x80\x80", "???"},                            // overlong
      {"\xed\xa0\x80", "???"},                            // a surrogate
      {"\xf4\x90\x80\x80", "????"},                       // beyond U+10FFFF
      {"\xef\xbf\xbe", "?"},                              // U+FFFE, not an XML character
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},           // beyond the BMP, kept
      {"\xc2\x85\xc2\xa0", "?\xc2\xa0"},                      // C1 NEL refused, NBSP kept
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(xmlText(name), expected) << name;
}

TEST(PlainText, TrailingBlanksGo) {
  EXPECT_EQ(withoutTrailingBlanks("1.04   "), "1.04");
  EXPECT_EQ(withoutTrailingBlanks("   "), "");
  EXPECT_EQ(withoutTrailingBlanks(" a b "), " a b");
  EXPECT_EQ(withoutTrailingBlanks(""), "");
}

TEST(PlainText, Utf8CharactersAreCountedAndChecked) {
  const std::pair<std::string, std::size_t> counts[] = {
      {"", 0}, {"abc", 3}, {"caf\xc3\xa9", 4}, {"\xe6\x97\xa5\xe6\x9c\xac", 2}, {"\xf0\x9f\x98\x80", 1}};
  for (const auto& [text, count] : counts) EXPECT_EQ(utf8CharacterCount(text), count) << text;
  EXPECT_TRUE(isUtf8("caf\xc3\xa9"));
  EXPECT_FALSE(isUtf8("caf\xc3"));
  EXPECT_FALSE(isUtf8("\xc0\xaf"));      // overlong slash
  EXPECT_FALSE(isUtf8("\xed\xa0\x80"));  // surrogate
}

}  // namespace
}  // namespace orvek
