// The grammar of the whole input: relations, invariants, comments and items.
#pragma once

#include <cstddef>
#include <vector>

#include "model/model.h"
#include "reader/facility.h"
#include "reader/records.h"
#include "reader/terms.h"

namespace invelim {

/// One parsed item: an invariant (its record) or a comment, which keeps nothing.
struct InvItem {
  bool comment = false;
  InvRecord invariant{};
};

/// One of "=", ":=" and "<=", as its kind.
Outcome<InvTyp> parseRelation(const Text& t, std::size_t at);

/// An invariant: left side (labelled "a new invariant"), relation, right side, with white space.
Outcome<InvItem> parseInvariant(const Text& t, std::size_t at, SideSink& sink);

/// A comment: "#", the rest of the line and white space, labelled "comment line starting with #".
Outcome<InvItem> parseComment(const Text& t, std::size_t at);

/// An invariant, or else a comment.
Outcome<InvItem> parseItem(const Text& t, std::size_t at, SideSink& sink);

/// White space, the items, the end of input; the invariants' records are appended to `records`.
Outcome<Unit> parseItems(const Text& t, SideSink& sink, std::vector<InvRecord>& records);

/// The rest of parseItems from the start of an item that follows at least one other: the same
/// error as parseItems gives, since the repetition keeps nothing of the items before.
Outcome<Unit> parseItemsFrom(const Text& t, std::size_t itemStart, SideSink& sink,
                             std::vector<InvRecord>& records);

}  // namespace invelim
