// The translation of one input text into the SMT-LIB output.
#pragma once

#include <optional>
#include <string>

#include "model/model.h"

namespace invelim {

/// The name under which the reader sees standard input.
inline constexpr std::string_view sourceName = "(stdin)";

/// Parses `text`; on a syntax error returns its text and writes nothing. Otherwise simplifies and
/// appends the whole output, final line end included, to `out`, calling `flush(out)` (which
/// empties it and returns false to stop early) whenever a block is full.
std::optional<std::string> translateInput(std::string text, const Options& options, std::string& out);

}  // namespace invelim
