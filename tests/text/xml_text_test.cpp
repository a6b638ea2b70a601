// Text as it goes into the KML, SVG and HTML documents, the builder of
// those documents, and the small text helpers beside it.
#include "text/xml_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "text/plain_text.h"

namespace orvek {
namespace {

// A name with markup characters, and one in other scripts, through the
// builder's element and attribute calls of an SVG, a KML and an HTML
// document: whole documents, byte for byte.
TEST(MarkupBuilder, NamesComeOutEscapedInSvgKmlAndHtml) {
  const std::pair<std::string, std::string> names[] = {
      {"R&D<1>\"q'", "R&amp;D&lt;1&gt;&quot;q&apos;"},
      {"Z\xC3\xBCrich \xE6\x97\xA5\xE6\x9C\xAC", "Z\xC3\xBCrich \xE6\x97\xA5\xE6\x9C\xAC"},
  };
  for (const auto& [name, e] : names) {
    MarkupDocument svg;
    svg.line(R"(<svg xmlns="http://www.w3.org/2000/svg">)");
    svg.line(xmlElement("title", {}, "Profile: " + name));
    svg.line(xmlElement("text", xmlAttribute("id", name) + R"( x="1.00")", name));
    svg.line("</svg>");
    EXPECT_EQ(svg.text(), "<svg xmlns=\"http://www.w3.org/2000/svg\">\r\n<title>Profile: " + e +
                              "</title>\r\n<text id=\"" + e + "\" x=\"1.00\">" + e +
                              "</text>\r\n</svg>\r\n");
    MarkupDocument kml;
    kml.line("<Placemark>");
    kml.line(xmlElement("name", {}, name));
    kml.line(xmlElement("description", {}, "Least clearance of " + name));
    kml.line("</Placemark>");
    EXPECT_EQ(kml.text(), "<Placemark>\r\n<name>" + e + "</name>\r\n<description>Least clearance of " +
                              e + "</description>\r\n</Placemark>\r\n");
    MarkupDocument html;
    html.line("<p" + xmlAttribute("title", name) + ">" + markupText(name) + "</p>");
    html.line(xmlElement("td", R"( class="mono")", name));
    EXPECT_EQ(html.text(), "<p title=\"" + e + "\">" + e + "</p>\r\n<td class=\"mono\">" + e +
                               "</td>\r\n");
  }
  // Markup built elsewhere goes in only through the visibly named call.
  EXPECT_EQ((trustedMarkup("<b>") + markupText("<b>")).str(), "<b>&lt;b&gt;");
}

// Markup is made from text written in the source, never from text filled
// in at run time: a char array or a std::string does not become one.
static_assert(std::is_convertible_v<const char (&)[4], Markup>);
static_assert(!std::is_constructible_v<Markup, char (&)[16]>);
static_assert(!std::is_convertible_v<char (&)[16], Markup>);
static_assert(!std::is_constructible_v<Markup, char*>);
static_assert(!std::is_constructible_v<Markup, const char*>);
static_assert(!std::is_constructible_v<Markup, std::string>);
static_assert(!std::is_constructible_v<Markup, const std::string&>);
static_assert(!std::is_constructible_v<Markup, std::string_view>);

TEST(MarkupBuilder, APieceFromALiteralKeepsItsTextWhenAddedTo) {
  Markup piece = "<g>";
  const Markup copy = piece;
  piece += markupText("a&b");
  piece += "</g>";
  EXPECT_EQ(copy.str(), "<g>");
  EXPECT_EQ(piece.str(), "<g>a&amp;b</g>");
  MarkupDocument document;
  document.line(piece);
  document.line("<h/>");
  EXPECT_EQ(document.markup().str(), "<g>a&amp;b</g>\r\n<h/>\r\n");
  EXPECT_TRUE(Markup().empty());
  EXPECT_TRUE(Markup("").empty());
}

// Number text goes in as it is; any other character is escaped as plain
// text, so no call of numberMarkup lets markup through.
TEST(MarkupBuilder, NumberTextGoesInAsItIsAndNothingElseDoes) {
  const std::pair<std::string, std::string> cases[] = {
      {"-78.25000000,1.50000000,8839.2", "-78.25000000,1.50000000,8839.2"},
      {"+1.5E+03 -2E-1", "+1.5E+03 -2E-1"},
      {"", ""},
      {"1<2>&\"'", "1&lt;2&gt;&amp;&quot;&apos;"},
      {"7,45,0<script>", "7,45,0&lt;script&gt;"},
      {"nan", "nan"},
      {"1\x01\xff", "1??"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(numberMarkup(text).str(), expected) << text;
}

// An element around markup: other elements, numbers, kept as they are; the
// attributes as built.
TEST(MarkupBuilder, AnElementHoldsMarkupAsItIs) {
  EXPECT_EQ(markupElement("coordinates", {}, numberMarkup("7.000000,45.000000,0")).str(),
            "<coordinates>7.000000,45.000000,0</coordinates>");
  EXPECT_EQ(markupElement("LineStyle", xmlAttribute("id", "a&b"),
                          markupElement("color", {}, "ff0000ff") + "<width>2</width>")
                .str(),
            "<LineStyle id=\"a&amp;b\"><color>ff0000ff</color><width>2</width></LineStyle>");
  EXPECT_EQ(markupElement("name", {}, markupText("<b>")).str(), "<name>&lt;b&gt;</name>");
  EXPECT_EQ(markupElement("Point", {}, {}).str(), "<Point></Point>");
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
      {"\xef\xbf\xbf\xef\xb7\x90\xef\xb7\xaf", "???"},      // U+FFFF, U+FDD0, U+FDEF: noncharacters
      {"\xf3\xbf\xbf\xbf\xf4\x8f\xbf\xbf", "??"},          // U+FFFFF, U+10FFFF: noncharacters
      {"\xef\xb7\xb0", "\xef\xb7\xb0"},                     // U+FDF0 kept
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},           // beyond the BMP, kept
      {"\xc2\x85\xc2\xa0", "?\xc2\xa0"},                      // C1 NEL refused, NBSP kept
      {"M\xe2\x80\xae-1", "M?-1"},                           // U+202E, an override
      {"\xe2\x80\xaa\xe2\x80\xad\xe2\x81\xa6\xe2\x81\xa9", "????"},  // U+202A, U+202D, U+2066, U+2069
      {"\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xaa", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xaa"},  // next to them, kept
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(xmlText(name), expected) << name;
  // The run name in a KML document's name keeps them, as it was typed.
  EXPECT_EQ(xmlRunNameText("R\xe2\x80\xae&\x01"), "R\xe2\x80\xae&amp;?");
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
