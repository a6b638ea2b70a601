#include "chart/svg_text.h"

#include <cmath>
#include <cstdint>

#include "kml/kml_document.h"
#include "text/number_text.h"

namespace orvek::chart {

namespace {

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// The length of the well-formed UTF-8 sequence at text[at] and its code
// point, or 0 when the bytes there are not one.
std::size_t utf8Sequence(const std::string& text, std::size_t at, std::uint32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  std::uint32_t lowest = 0;
  if (lead < 0x80u) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2u && lead <= 0xDFu) {
    length = 2;
    codePoint = lead & 0x1Fu;
    lowest = 0x80u;
  } else if (lead >= 0xE0u && lead <= 0xEFu) {
    length = 3;
    codePoint = lead & 0x0Fu;
    lowest = 0x800u;
  } else if (lead >= 0xF0u && lead <= 0xF4u) {
    length = 4;
    codePoint = lead & 0x07u;
    lowest = 0x10000u;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!isContinuationByte(byte)) return 0;
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
  }
  if (codePoint < lowest || codePoint > 0x10FFFFu) return 0;
  if (codePoint >= 0xD800u && codePoint <= 0xDFFFu) return 0;
  return length;
}

// A character XML allows in a one-line label: no control characters.
bool isLabelCharacter(std::uint32_t codePoint) {
  return (codePoint >= 0x20u && codePoint < 0x7Fu) ||
         (codePoint >= 0x80u && codePoint <= 0xD7FFu) ||
         (codePoint >= 0xE000u && codePoint <= 0xFFFDu) || codePoint >= 0x10000u;
}

}  // namespace

std::string coordinateText(double value) { return decimalText(value, 2); }

std::string feetText(float feet) {
  const auto value = static_cast<double>(feet);
  if (!std::isfinite(value)) return "?";
  return decimalText(value, value == std::trunc(value) ? 0 : 1);
}

std::string xmlText(const std::string& text) {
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

std::string withoutTrailingBlanks(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

}  // namespace orvek::chart
