// The translation of one input text into the SMT-LIB output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/output.h"
#include "model/model.h"
#include "reader/names.h"

namespace invelim {

/// The name under which the reader sees standard input.
inline constexpr std::string_view sourceName = "(stdin)";

/// Parses `text` (released once parsed); on a syntax error returns its text and writes nothing.
/// Otherwise simplifies and writes the whole output, final line end included, to `out`.
/// `key` keys the reader's name hash (the output does not depend on it).
std::optional<std::string> translateInput(std::string text, const Options& options, BlockWriter& out,
                                          const HashKey& key = {});

}  // namespace invelim
