// Text as it goes into the XML documents the program writes (the KML
// documents, the SVG picture, the HTML page): one escaping for all of them.
#pragma once

#include <string>
#include <string_view>

namespace orvek {

// & < > " ' as the XML entities &amp; &lt; &gt; &quot; &apos;; every other
// byte unchanged.
std::string escapeXmlText(std::string_view text);

// Any bytes as XML character data for a one-line label: bytes that are not
// UTF-8 and characters XML does not allow or a label cannot show (control
// characters, line ends and tabs included) become '?', then & < > " ' become
// entities.
std::string xmlText(std::string_view text);

}  // namespace orvek
