// A direct scanner of the invariant notation, for inputs without syntax errors.
#pragma once

#include <cstddef>
#include <vector>

#include "reader/records.h"
#include "reader/terms.h"
#include "reader/text.h"

namespace invelim {

/// What the scanner found: whether the whole input was read and, if not, where the item that
/// went wrong (or failed to begin) starts and whether it was the first item.
struct ScanResult {
  bool ok = false;
  bool firstItem = true;
  std::size_t itemStart = 0;
};

/// Reads the whole input with the grammar's choices made on the next character, interning the
/// names in `sink` and appending one InvLine over provisional ids per invariant to `lines`.
/// Accepts exactly the inputs that `parseItems` accepts, with the same results, and stops at the
/// same item; on a syntax error it does not say which (`parseItemsFrom` then finds it).
ScanResult scanItems(const Text& t, SideSink& sink, InvStore& lines);

}  // namespace invelim
