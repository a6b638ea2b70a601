#include "text/plain_text.h"

namespace orvek {

namespace {

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

}  // namespace

std::size_t utf8Sequence(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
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

bool isUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t codePoint = 0;
    const std::size_t length = utf8Sequence(text, at, codePoint);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::size_t utf8CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if (!isContinuationByte(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

std::string withoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

}  // namespace orvek
