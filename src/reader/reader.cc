#include "reader/reader.h"

#include <algorithm>
#include <utility>

#include "reader/items.h"
#include "reader/records.h"
#include "reader/scan.h"

namespace invelim {

std::variant<ParsedInput, SyntaxError> parseInv(std::string_view text, std::string_view sourceName,
                                                const HashKey& key) {
  const Text t = textOf(text);
  ScanResult scanned;
  {
    SideSink sink{{}, NameInterner(key)};
    std::vector<InvLine> lines;
    // Every invariant holds an "=" in its relation, so counting them bounds the lines without
    // moving the vector as it grows; the cap keeps an input full of "=" from reserving much.
    const auto equals = static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
    lines.reserve(std::min(equals, text.size() / 16 + 1));
    scanned = scanItems(t, sink, lines);
    if (scanned.ok) return finishRecords(sink.names, std::move(lines));
  }
  // A syntax error: the parser finds it, with its messages, from the item that went wrong.
  SideSink sink{{}, NameInterner(key)};
  std::vector<InvRecord> records;
  const Outcome<Unit> r = scanned.firstItem ? parseItems(t, sink, records)
                                            : parseItemsFrom(t, scanned.itemStart, sink, records);
  if (!r.ok) return toSyntaxError(r.error, text, sourceName);
  // Not reached while the scanner and the parser agree; the parser's reading is the reference.
  return parseInvByFacility(text, sourceName, key);
}

std::variant<ParsedInput, SyntaxError> parseInvByFacility(std::string_view text, std::string_view sourceName,
                                                          const HashKey& key) {
  SideSink sink{{}, NameInterner(key)};
  std::vector<InvRecord> records;
  const Outcome<Unit> r = parseItems(textOf(text), sink, records);
  if (!r.ok) return toSyntaxError(r.error, text, sourceName);
  return buildRecords(sink.names, sink.terms, records);
}

}  // namespace invelim
