// Text as it goes into the XML documents the program writes (the KML
// documents, the SVG picture, the HTML page): one escaping for all of them.
#pragma once

#include <string>
#include <string_view>

namespace orvek {

// & < > " ' as the XML entities &amp; &lt; &gt; &quot; &apos;; every other
// byte unchanged.
std::string escapeXmlText(std::string_view text);

// ` name="value"`, the value written as it is: a number, or a text already
// escaped.
std::string xmlAttribute(std::string_view name, std::string_view value);

// An XML, SVG or HTML document built line by line, every line ending in
// CR LF.
class MarkupLines {
 public:
  void line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
  }
  // A text of whole lines, each ending in CR LF already.
  void lines(std::string_view text) { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Any bytes as XML character data for a one-line label: bytes that are not
// UTF-8 and characters XML does not allow or a label cannot show (control
// characters, line ends and tabs included) become '?', then & < > " ' become
// entities.
std::string xmlText(std::string_view text);

}  // namespace orvek
