// Syntax errors of the reader and their text.
#pragma once

#include <cstdint>
#include <string>

namespace invelim {

/// A positioned syntax error (placeholder until the parsing facility lands).
struct SyntaxError {
  std::string sourceName;
  std::int32_t line = 1;
  std::int32_t column = 1;
};

/// The text of a syntax error, several lines, without a final line feed.
std::string syntaxErrorText(const SyntaxError& error);

}  // namespace invelim
