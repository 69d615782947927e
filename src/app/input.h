// Standard input as one text: read to its end, line ends normalised and UTF-8 checked in one pass.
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

/// A place in the text, counted as the reader counts positions.
struct LineColumn {
  std::int64_t line = 1;
  std::int64_t column = 1;
};

/// Turns every CR LF pair into LF, in place (a CR elsewhere stays), and checks that the text is
/// UTF-8, in one pass: the position in the normalised text of the first byte of the first
/// ill-formed sequence, if any (the text is then left half normalised).
std::optional<LineColumn> normalizeAndCheck(std::string& text);

}  // namespace invelim
