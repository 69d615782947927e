// The translation of one input text into the SMT-LIB output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/output.h"
#include "model/model.h"

namespace invelim {

/// The name under which the reader sees standard input.
inline constexpr std::string_view sourceName = "(stdin)";

/// Parses `text` (released once parsed); on a syntax error returns its text and writes nothing.
/// Otherwise simplifies and writes the whole output, final line end included, to `out`.
std::optional<std::string> translateInput(std::string text, const Options& options, BlockWriter& out);

}  // namespace invelim
