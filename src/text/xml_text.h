// Markup as it goes into the XML documents the program writes (the KML
// documents, the SVG pictures, the HTML pages): one escaper, and one builder
// whose pieces escape every text that comes from outside the program's
// source, so that a name from a file cannot be written unescaped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvek {

// Any bytes as XML character data for a one-line label: bytes that are not
// UTF-8 and characters XML or an HTML parser does not allow or a label
// cannot show (control characters, line ends and tabs, noncharacters,
// bidirectional controls, which would reorder the text around them) become
// '?', then & < > " ' become the entities &amp; &lt; &gt; &quot; &apos;.
std::string xmlText(std::string_view text);

// The same for the run name in the KML document's name, which keeps the
// name as typed wherever XML allows it: its bidirectional controls stay.
std::string xmlRunNameText(std::string_view text);

// A piece of markup: tags, attributes and character data, every text from
// outside the program escaped.  It is made from string literals written in
// the program's source, from the escaping calls below, from other pieces,
// or, visibly, from trustedMarkup; a std::string does not become one by
// itself.
class Markup {
 public:
  Markup() = default;
  // A piece written in the program's source as a string literal: text
  // known when the program is compiled, never text filled in at run time
  // (a char array that is not a constant does not compile).
  template <std::size_t N>
  consteval Markup(const char (&literal)[N])  // NOLINT(google-explicit-constructor)
      : literal_(literal, N - 1) {}
  // A char array filled at run time is no markup: refused outright, so
  // that even std::is_constructible says so.
  template <std::size_t N>
  Markup(char (&)[N]) = delete;

  std::string_view str() const { return text_ ? std::string_view(*text_) : literal_; }
  bool empty() const { return str().empty(); }

  Markup& operator+=(const Markup& more) {
    owned().append(more.str());
    return *this;
  }
  friend Markup operator+(Markup left, const Markup& right) {
    left += right;
    return left;
  }

 private:
  friend Markup markupText(std::string_view plainText);
  friend Markup xmlAttribute(std::string_view name, std::string_view plainValue);
  friend Markup xmlElement(std::string_view name, const Markup& attributes,
                           std::string_view plainText);
  friend Markup markupElement(std::string_view name, const Markup& attributes,
                              const Markup& content);
  friend Markup numberMarkup(std::string_view numberText);
  friend Markup trustedMarkup(std::string preBuilt);
  friend class MarkupDocument;

  // The text, held from here on: a piece made from a literal points at it
  // until something is added.
  std::string& owned() {
    if (!text_) text_.emplace(literal_);
    return *text_;
  }

  // A literal piece refers to its text in the program (the consteval
  // constructor can build no std::string); every other piece holds its own.
  std::string_view literal_;
  std::optional<std::string> text_;
};

// Plain text as character data, escaped (xmlText).
Markup markupText(std::string_view plainText);

// ` name="value"`: the name as written in the source, the value plain text,
// escaped (xmlText).
Markup xmlAttribute(std::string_view name, std::string_view plainValue);

// `<name attributes>text</name>`, the text plain, escaped.
Markup xmlElement(std::string_view name, const Markup& attributes, std::string_view plainText);

// `<name attributes>content</name>`, the content markup already: other
// elements, or numbers from numberMarkup.
Markup markupElement(std::string_view name, const Markup& attributes, const Markup& content);

// Number text the program made (decimalText and the like, a coordinate
// tuple "lon,lat,alt") as character data: digits, signs, '.', ',', the 'E'
// of an exponent and blanks, none of which XML escapes, so the text goes in
// as it is.  A text that holds any other character is escaped as plain
// text (markupText): this call never lets markup through.
Markup numberMarkup(std::string_view numberText);

// Markup built elsewhere and taken as it is: a whole drawing, a style sheet,
// a document made by another builder.  Only for text that is markup already.
Markup trustedMarkup(std::string preBuilt);

// A document built line by line, every line ending in CR LF.
class MarkupDocument {
 public:
  void line(const Markup& markup) {
    text_ += markup.str();
    text_ += "\r\n";
  }
  // Whole lines, each ending in CR LF already.
  void lines(const Markup& markup) { text_ += markup.str(); }
  const std::string& text() const { return text_; }
  // The document as a piece of another (a drawing inside a page): built
  // from pieces, so markup already.
  Markup markup() const {
    Markup whole;
    whole.owned() = text_;
    return whole;
  }

 private:
  std::string text_;
};

}  // namespace orvek
