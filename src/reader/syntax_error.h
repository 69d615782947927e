// Syntax errors of the reader: the compact error value of the parser and the error text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace invelim {

/// The place of a character in the input: source name, line and column, both from 1.
struct TextPosition {
  std::string sourceName;
  std::int64_t line = 1;
  std::int64_t column = 1;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

/// The kinds of error messages, in display order.
enum class MessageKind : std::uint8_t { UnexpectedInput, UnexpectedItem, ExpectedItem };

/// One message of a syntax error.
struct ErrorMessage {
  MessageKind kind;
  std::string text;
  friend bool operator==(const ErrorMessage&, const ErrorMessage&) = default;
};

/// A positioned syntax error with its messages.
struct SyntaxError {
  TextPosition position;
  std::vector<ErrorMessage> messages;
  friend bool operator==(const SyntaxError&, const SyntaxError&) = default;
};

/// The text of a syntax error, several lines, without a final line feed.
std::string syntaxErrorText(const SyntaxError& error);

/// A character shown inside a literal.
std::string escapeChar(char32_t code);

/// A character in double quotes, as the unexpected input is shown.
std::string stringLiteral(char32_t code);

/// A character in single quotes, as the unexpected item is shown.
std::string charLiteral(char32_t code);

/// The expected items of the grammar: labels and fixed texts.
enum class Expect : std::uint8_t {
  WhiteSpace,
  Space,
  Digit,
  Symbol,
  Term,
  AnotherTermOrZero,
  PlusWithAnotherTerm,
  NewInvariant,
  CommentLine,
  EndOfInput,
  TextEq,
  TextDefine,
  TextLeq,
  TextPlus,
  TextStar,
  TextZero,
  TextHash,
  Count,  // not an item: the number of those above, so it must stay last
};

/// The number of expected items.
inline constexpr std::size_t kExpectCount = static_cast<std::size_t>(Expect::Count);
static_assert(kExpectCount <= 255, "ParseError counts its expected items in one byte");

/// The message text of an expected item (a fixed text as a string literal).
std::string expectText(Expect e);

/// The found character of an unexpected-input message: none, or the end of input.
inline constexpr std::int32_t kNoChar = -1;
inline constexpr std::int32_t kEndOfInput = -2;

/// The parser's error value: a byte offset and its messages as small codes. Only what the text
/// can show is kept: the first unexpected input, the first unexpected item and the distinct
/// expected items in order.
struct ParseError {
  std::size_t offset = 0;
  std::int32_t unexpectedInput = kNoChar;
  std::int32_t unexpectedItem = kNoChar;
  std::uint8_t expectedCount = 0;
  std::array<Expect, kExpectCount> expected{};

  /// Whether the error has any message.
  bool hasMessages() const {
    return expectedCount != 0 || unexpectedInput != kNoChar || unexpectedItem != kNoChar;
  }
  /// Appends an expected item unless it is already there.
  void expect(Expect e) {
    for (std::uint8_t i = 0; i < expectedCount; ++i)
      if (expected[i] == e) return;
    expected[expectedCount++] = e;
  }
  /// Replaces every expected item by the label `e`.
  void relabel(Expect e) {
    expected[0] = e;
    expectedCount = 1;
  }
};

/// An error at `offset` with the found character `found` (a code or kEndOfInput).
inline ParseError unexpectedAt(std::size_t offset, std::int32_t found) {
  ParseError e;
  e.offset = offset;
  e.unexpectedInput = found;
  return e;
}

/// Merges the errors of two steps, the earlier one first.
ParseError mergeErrors(const ParseError& earlier, const ParseError& later);

/// The position of byte offset `offset` of `text`.
TextPosition positionAt(std::string_view text, std::size_t offset, std::string_view sourceName);

/// The full syntax error of a parser error over `text`.
SyntaxError toSyntaxError(const ParseError& error, std::string_view text, std::string_view sourceName);

}  // namespace invelim
