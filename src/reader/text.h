// The input text as UTF-8 bytes, decoded one character at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace invelim {

/// The bytes of the whole input.
struct Text {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

/// Views a string as input text.
inline Text textOf(std::string_view s) {
  return Text{reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

/// One decoded character: its code and its length in bytes (0 at the end of input).
struct Char {
  char32_t code = 0;
  std::uint32_t size = 0;
};

/// The character at byte offset `at`. A byte that does not start a well-formed sequence (no
/// overlong form, surrogate, code above U+10FFFF or truncation) is one character of its value.
inline Char decodeAt(const Text& t, std::size_t at) {
  if (at >= t.size) return {};
  const unsigned b0 = t.data[at];
  if (b0 < 0x80) return {b0, 1};
  const std::size_t left = t.size - at;
  auto cont = [&](std::size_t i) { return i < left && (t.data[at + i] & 0xC0u) == 0x80u; };
  auto low = [&](std::size_t i) { return static_cast<char32_t>(t.data[at + i] & 0x3Fu); };
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) return {(char32_t{b0 & 0x1Fu} << 6) | low(1), 2};
  if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
    const unsigned b1 = t.data[at + 1];
    if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F)) return {b0, 1};
    return {(char32_t{b0 & 0x0Fu} << 12) | (low(1) << 6) | low(2), 3};
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    const unsigned b1 = t.data[at + 1];
    if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 > 0x8F)) return {b0, 1};
    return {(char32_t{b0 & 0x07u} << 18) | (low(1) << 12) | (low(2) << 6) | low(3), 4};
  }
  return {b0, 1};
}

/// Whether `c`, as decodeAt gave it, is a byte that starts no well-formed UTF-8 sequence.
constexpr bool isIllFormed(const Char& c) { return c.size == 1 && c.code >= 0x80; }

/// The characters that the white-space skipper skips.
constexpr bool isWhiteSpace(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 9 && c <= 13);
  return c == 0xA0 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

/// The first character of a name: none of "#*0123456789-()|".
constexpr bool isSymbolStart(char32_t c) {
  return !(c == '#' || c == '*' || (c >= '0' && c <= '9') || c == '-' || c == '(' || c == ')' ||
           c == '|');
}

/// A later character of a name: none of blank, TAB, CR, LF, "(", ")" and "|".
constexpr bool isSymbolRest(char32_t c) {
  return !(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')' || c == '|');
}

/// The first character of a number: "-" or "1" to "9".
constexpr bool isNumberStart(char32_t c) { return c == '-' || (c >= '1' && c <= '9'); }

/// A decimal digit.
constexpr bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

/// A character of a comment: anything but LF and CR.
constexpr bool isCommentChar(char32_t c) { return c != '\n' && c != '\r'; }

}  // namespace invelim
