#include "text/xml_text.h"

#include <cstdint>
#include <utility>

#include "text/plain_text.h"

namespace orvek {

namespace {

// A character XML allows in a one-line label: no control characters (C0,
// DEL and C1, which HTML parsers report too) and no noncharacters.
bool isLabelCharacter(std::uint32_t codePoint) {
  const bool allowed = (codePoint >= 0x20u && codePoint < 0x7Fu) ||
                       (codePoint >= 0xA0u && codePoint <= 0xD7FFu) ||
                       (codePoint >= 0xE000u && codePoint <= 0xFFFDu) || codePoint >= 0x10000u;
  return allowed && !isUnicodeNoncharacter(codePoint);
}

void appendEscaped(std::string& out, char c) {
  switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    default: out += c;
  }
}

}  // namespace

namespace {

std::string xmlLabelText(std::string_view text, bool keepBidirectionalControls) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::uint32_t codePoint = 0;
    const std::size_t length = utf8Sequence(text, at, codePoint);
    if (length == 0 || !isLabelCharacter(codePoint) ||
        (!keepBidirectionalControls && isBidirectionalControl(codePoint))) {
      out += '?';
      at += length == 0 ? 1 : length;
      continue;
    }
    for (std::size_t i = 0; i < length; ++i) appendEscaped(out, text[at + i]);
    at += length;
  }
  return out;
}

}  // namespace

std::string xmlText(std::string_view text) { return xmlLabelText(text, false); }

std::string xmlRunNameText(std::string_view text) { return xmlLabelText(text, true); }

Markup markupText(std::string_view plainText) {
  Markup markup;
  markup.owned() = xmlText(plainText);
  return markup;
}

Markup xmlAttribute(std::string_view name, std::string_view plainValue) {
  Markup markup;
  markup.owned().append(" ").append(name).append("=\"");
  markup.owned().append(xmlText(plainValue)).append("\"");
  return markup;
}

Markup xmlElement(std::string_view name, const Markup& attributes, std::string_view plainText) {
  Markup markup;
  markup.owned().append("<").append(name).append(attributes.str()).append(">");
  markup.owned().append(xmlText(plainText)).append("</").append(name).append(">");
  return markup;
}

Markup markupElement(std::string_view name, const Markup& attributes, const Markup& content) {
  Markup markup;
  markup.owned().append("<").append(name).append(attributes.str()).append(">");
  markup.owned().append(content.str()).append("</").append(name).append(">");
  return markup;
}

namespace {

// A character of number text: none of them is escaped in XML.
bool isNumberMarkupCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == ',' || c == 'E' ||
         c == ' ';
}

}  // namespace

Markup numberMarkup(std::string_view numberText) {
  for (const char c : numberText) {
    if (!isNumberMarkupCharacter(c)) return markupText(numberText);
  }
  Markup markup;
  markup.owned() = numberText;
  return markup;
}

Markup trustedMarkup(std::string preBuilt) {
  Markup markup;
  markup.owned() = std::move(preBuilt);
  return markup;
}

}  // namespace orvek
