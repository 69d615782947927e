#include "reader/reader.h"

#include <algorithm>
#include <string>
#include <utility>

#include "reader/items.h"
#include "reader/records.h"
#include "reader/scan.h"

namespace invelim {

std::string tooManyNamesText(const TooManyNames& failure) {
  return "input too large: more than " + std::to_string(failure.limit) + " distinct names";
}

namespace {

// parseInv, releasing `*owned` (the text, or null) once all names are interned.
ParseResult parseReleasing(std::string_view text, std::string* owned, std::string_view sourceName,
                           const HashKey& key, const ReaderLimits& limits) {
  const Text t = textOf(text);
  ScanResult scanned;
  {
    SideSink sink{{}, NameInterner(key, limits.maxNames)};
    InvStore lines;
    // Reserved for the most the input can hold, so that the arrays never move as they grow:
    // every invariant holds an "=" and takes at least four bytes, and every term takes a byte
    // and is parted from the next by another. Pages never written are never taken from memory.
    const auto equals = static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
    lines.exprs().reserve(std::min(equals, text.size() / 4 + 1));
    reserveIfLent(lines.exprs().terms(), text.size() / 2 + 1);
    scanned = scanItems(t, sink, lines);
    if (scanned.ok) {
      if (sink.names.overflowed()) return TooManyNames{sink.names.maxNames()};
      // The names are the interner's own copies: the text is not read again.
      if (owned != nullptr) std::string().swap(*owned);
      return finishRecords(sink.names, std::move(lines));
    }
  }
  // A syntax error: the parser finds it, with its messages, from the item that went wrong.
  SideSink sink{{}, NameInterner(key, limits.maxNames)};
  std::vector<InvRecord> records;
  const Outcome<Unit> r = scanned.firstItem ? parseItems(t, sink, records)
                                            : parseItemsFrom(t, scanned.itemStart, sink, records);
  if (!r.ok) return toSyntaxError(r.error, text, sourceName);
  // Not reached while the scanner and the parser agree; the parser's reading is the reference.
  return parseInvByFacility(text, sourceName, key, limits);
}

}  // namespace

ParseResult parseInv(std::string_view text, std::string_view sourceName, const HashKey& key,
                     const ReaderLimits& limits) {
  return parseReleasing(text, nullptr, sourceName, key, limits);
}

ParseResult parseInvReleasing(std::string text, std::string_view sourceName, const HashKey& key,
                              const ReaderLimits& limits) {
  const std::string_view view = text;
  return parseReleasing(view, &text, sourceName, key, limits);
}

ParseResult parseInvByFacility(std::string_view text, std::string_view sourceName, const HashKey& key,
                               const ReaderLimits& limits) {
  SideSink sink{{}, NameInterner(key, limits.maxNames)};
  std::vector<InvRecord> records;
  const Outcome<Unit> r = parseItems(textOf(text), sink, records);
  if (!r.ok) return toSyntaxError(r.error, text, sourceName);
  if (sink.names.overflowed()) return TooManyNames{sink.names.maxNames()};
  return buildRecords(sink.names, sink.terms, records);
}

}  // namespace invelim
