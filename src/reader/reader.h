// The reader's entry: the whole input text to the list of InvLine, or one syntax error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "model/model.h"
#include "reader/names.h"
#include "reader/syntax_error.h"

namespace invelim {

/// Bounds on what one input may hold; a test may lower them.
struct ReaderLimits {
  /// The most distinct names, the empty name of the constant aside (at most kMaxNames).
  std::uint64_t maxNames = kMaxNames;
};

/// The failure of an input without syntax errors that holds more than `limit` distinct names.
struct TooManyNames {
  std::uint64_t limit = 0;
  friend bool operator==(const TooManyNames&, const TooManyNames&) = default;
};

/// The text of that failure: "input too large: more than LIMIT distinct names".
std::string tooManyNamesText(const TooManyNames& failure);

/// What the reader gives: the parsed input, or the one failure that rejects it.
using ParseResult = std::variant<ParsedInput, SyntaxError, TooManyNames>;

/// Parse the whole text (valid UTF-8, CR LF already read as LF). `sourceName` opens the error text;
/// `key` keys the hash of the name table and changes nothing in the result. A syntax error goes
/// before too many names.
ParseResult parseInv(std::string_view text, std::string_view sourceName, const HashKey& key = {},
                     const ReaderLimits& limits = {});

/// parseInv of `text`, which is released as soon as the reading no longer needs it, so that
/// its memory serves the rest of the reading.
ParseResult parseInvReleasing(std::string text, std::string_view sourceName, const HashKey& key = {},
                              const ReaderLimits& limits = {});

/// The same reading by the parsing facility alone, without the scanner: slower, the reference.
ParseResult parseInvByFacility(std::string_view text, std::string_view sourceName, const HashKey& key = {},
                               const ReaderLimits& limits = {});

}  // namespace invelim
