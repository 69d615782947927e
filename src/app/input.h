// Standard input as one text: read to its end, line ends normalised, UTF-8 checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace invelim {

/// The whole content of a file descriptor, or the errno of a failed read.
struct ReadResult {
  std::string text;
  int error = 0;
};

/// Reads `fd` to its end in large blocks.
ReadResult readAll(int fd);

/// Turns every CR LF pair into LF, in place; a CR elsewhere stays.
void normalizeLineEnds(std::string& text);

/// A place in the text, counted as the reader counts positions.
struct LineColumn {
  std::int64_t line = 1;
  std::int64_t column = 1;
};

/// The position of the first byte of the first ill-formed UTF-8 sequence, if any.
std::optional<LineColumn> findInvalidUtf8(std::string_view text);

}  // namespace invelim
