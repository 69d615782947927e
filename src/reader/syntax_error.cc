/*
 * Turns the raw failure of a parse into the message a user reads. While parsing goes on, a failure
 * is a ParseError: a byte offset, at most one unexpected character of each of two kinds, and a
 * list of expectation codes, which mergeErrors combines when two failures meet. Once the parse has
 * failed, toSyntaxError resolves the offset to a line and column and the codes to texts, for which
 * it needs the same input text that was parsed. syntaxErrorText then lays out that result and no
 * longer needs the input.
 */
#include "reader/syntax_error.h"

#include <algorithm>

#include "reader/text.h"

namespace invelim {

namespace {

// Indexed by character code. Entries 7 to 13 are the letters of the short escapes, so that the
// backslash escapeChar puts in front gives "\n" for code 10, as it gives "\ESC" for 27.
constexpr std::string_view kControlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",   "t",   "n",
    "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Joins the non-empty, distinct texts as "a, b or c"; empty when none remains.
std::string listOf(const std::vector<const std::string*>& texts) {
  // Holds pointers into the caller's strings, compared by content, so equal texts from different
  // messages appear once, at their first place.
  std::vector<const std::string*> kept;
  for (const std::string* t : texts) {
    if (t->empty()) continue;
    if (std::none_of(kept.begin(), kept.end(), [&](const std::string* k) { return *k == *t; }))
      kept.push_back(t);
  }
  std::string out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += i + 1 == kept.size() ? " or " : ", ";
    out += *kept[i];
  }
  return out;
}

}  // namespace

// Quotes come back bare, since only the caller knows which one delimits its literal. Codes from
// 128 on are written in decimal: 955 gives "\955".
std::string escapeChar(char32_t code) {
  std::string out;
  if (code == '\\') {
    out = "\\\\";
  } else if (code >= 32 && code <= 126) {
    out.push_back(static_cast<char>(code));
  } else if (code == 127) {
    out = "\\DEL";
  } else {
    out.push_back('\\');
    out += code < 32 ? std::string(kControlNames[code]) : std::to_string(static_cast<std::uint32_t>(code));
  }
  return out;
}

std::string stringLiteral(char32_t code) {
  std::string out(1, '"');
  out += code == '"' ? std::string("\\\"") : escapeChar(code);
  out.push_back('"');
  return out;
}

std::string charLiteral(char32_t code) {
  std::string out(1, '\'');
  out += code == '\'' ? std::string("\\'") : escapeChar(code);
  out.push_back('\'');
  return out;
}

std::string expectText(Expect e) {
  switch (e) {
    case Expect::WhiteSpace: return "white space";
    case Expect::Space: return "space";
    case Expect::Digit: return "digit";
    case Expect::Symbol: return "symbol";
    case Expect::Term: return "term";
    case Expect::AnotherTermOrZero: return "another term or 0";
    case Expect::PlusWithAnotherTerm: return "+ with another term";
    case Expect::NewInvariant: return "a new invariant";
    case Expect::CommentLine: return "comment line starting with #";
    case Expect::EndOfInput: return "end of input";
    case Expect::TextEq: return "\"=\"";
    case Expect::TextDefine: return "\":=\"";
    case Expect::TextLeq: return "\"<=\"";
    case Expect::TextPlus: return "\"+\"";
    case Expect::TextStar: return "\"*\"";
    case Expect::TextZero: return "\"0\"";
    case Expect::TextHash: return "\"#\"";
    // Count is no expectation; it leaves the switch for the empty text, which listOf drops.
    case Expect::Count: break;
  }
  return {};
}

// An error with messages beats one without, even if the other lies further on; offsets decide only
// when both or neither have messages.
ParseError mergeErrors(const ParseError& earlier, const ParseError& later) {
  const bool e1 = earlier.hasMessages();
  const bool e2 = later.hasMessages();
  if (!e2 && e1) return earlier;
  if (!e1 && e2) return later;
  if (earlier.offset == later.offset) {
    // A message equal to an earlier one, and any unexpected input after the first, changes no
    // text: keeping them out bounds the error whatever the number of merges.
    ParseError merged = earlier;
    if (merged.unexpectedInput == kNoChar) merged.unexpectedInput = later.unexpectedInput;
    if (merged.unexpectedItem == kNoChar) merged.unexpectedItem = later.unexpectedItem;
    for (std::uint8_t i = 0; i < later.expectedCount; ++i) merged.expect(later.expected[i]);
    return merged;
  }
  // The offsets differ here, and the failure further into the input wins: of 7 and 12, the one at
  // 12.
  return earlier.offset > later.offset ? earlier : later;
}

TextPosition positionAt(std::string_view text, std::size_t offset, std::string_view sourceName) {
  const Text t = textOf(text);
  std::int64_t line = 1;
  std::int64_t column = 1;
  std::size_t at = 0;
  // Columns count decoded characters, not bytes. An offset at or past the end gives the position
  // just after the last character.
  while (at < offset && at < t.size) {
    const Char c = decodeAt(t, at);
    if (c.code == '\n') {
      ++line;
      column = 1;
    } else if (c.code == '\t') {
      // Moves to the next tab stop, at columns 1, 9, 17 and so on: from column 1 or 8 to 9, from 9
      // to 17.
      column += 8 - (column - 1) % 8;
    } else {
      ++column;
    }
    at += c.size;
  }
  return TextPosition{std::string(sourceName), line, column};
}

SyntaxError toSyntaxError(const ParseError& error, std::string_view text, std::string_view sourceName) {
  SyntaxError out{positionAt(text, error.offset, sourceName), {}};
  // End of input is not a character, so it is tested before the cast and passed on as an empty
  // text, which syntaxErrorText spells out.
  if (error.unexpectedInput != kNoChar)
    out.messages.push_back({MessageKind::UnexpectedInput,
                            error.unexpectedInput == kEndOfInput
                                ? std::string()
                                : stringLiteral(static_cast<char32_t>(error.unexpectedInput))});
  if (error.unexpectedItem != kNoChar)
    out.messages.push_back(
        {MessageKind::UnexpectedItem, charLiteral(static_cast<char32_t>(error.unexpectedItem))});
  for (std::uint8_t i = 0; i < error.expectedCount; ++i)
    out.messages.push_back({MessageKind::ExpectedItem, expectText(error.expected[i])});
  return out;
}

std::string syntaxErrorText(const SyntaxError& error) {
  const TextPosition& p = error.position;
  std::string out = "\"" + p.sourceName + "\" (line " + std::to_string(p.line) + ", column " +
                    std::to_string(p.column) + "):";
  if (error.messages.empty()) return out + "unknown parse error";
  std::vector<const std::string*> inputs;
  std::vector<const std::string*> items;
  std::vector<const std::string*> expected;
  // Collecting per kind in order is the stable sort by kind.
  for (const ErrorMessage& m : error.messages) {
    switch (m.kind) {
      case MessageKind::UnexpectedInput: inputs.push_back(&m.text); break;
      case MessageKind::UnexpectedItem: items.push_back(&m.text); break;
      case MessageKind::ExpectedItem: expected.push_back(&m.text); break;
    }
  }
  // Unexpected input is shown only when there is no unexpected item, and then just the first. It
  // bypasses listOf, which would drop the empty text that means end of input.
  if (items.empty() && !inputs.empty())
    out += "\nunexpected " + (inputs.front()->empty() ? std::string("end of input") : *inputs.front());
  if (std::string b = listOf(items); !b.empty()) out += "\nunexpected " + b;
  if (std::string c = listOf(expected); !c.empty()) out += "\nexpecting " + c;
  return out;
}

}  // namespace invelim
