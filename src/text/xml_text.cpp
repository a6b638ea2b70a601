#include "text/xml_text.h"

#include <cstdint>

#include "text/plain_text.h"

namespace orvek {

namespace {

// A character XML allows in a one-line label: no control characters (C0,
// DEL and C1, which HTML parsers report too).
bool isLabelCharacter(std::uint32_t codePoint) {
  return (codePoint >= 0x20u && codePoint < 0x7Fu) ||
         (codePoint >= 0xA0u && codePoint <= 0xD7FFu) ||
         (codePoint >= 0xE000u && codePoint <= 0xFFFDu) || codePoint >= 0x10000u;
}

}  // namespace

std::string escapeXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string xmlAttribute(std::string_view name, std::string_view value) {
  std::string text = " ";
  text += name;
  text += "=\"";
  text += value;
  text += '"';
  return text;
}

std::string xmlText(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::uint32_t codePoint = 0;
    const std::size_t length = utf8Sequence(text, at, codePoint);
    if (length == 0 || !isLabelCharacter(codePoint)) {
      clean += '?';
      at += length == 0 ? 1 : length;
    } else {
      clean.append(text, at, length);
      at += length;
    }
  }
  return escapeXmlText(clean);
}

}  // namespace orvek
