// The translation of one input text into the SMT-LIB output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/output.h"
#include "model/model.h"
#include "reader/reader.h"

namespace invelim {

/// The name under which the reader sees standard input.
inline constexpr std::string_view sourceName = "(stdin)";

/// Why a translation failed: the failure's text, and whether it is the user's error (a syntax
/// error) rather than a limit of the program (too many names).
struct TranslateFailure {
  std::string text;
  bool userError = true;
};

/// Parses `text` (released once parsed); on a failure returns it and writes nothing. Otherwise
/// simplifies and writes the whole output, final line end included, to `out`. `key` keys the
/// reader's name hash (the output does not depend on it); `limits` bound what the input may hold.
std::optional<TranslateFailure> translateInput(std::string text, const Options& options, BlockWriter& out,
                                               const HashKey& key = {}, const ReaderLimits& limits = {});

}  // namespace invelim
