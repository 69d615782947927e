/*
 * Builds the grammar of the whole input by combining small parsers, from a relation up to the item
 * list that must reach the end of input. Summands go to the caller's sink as they are read, and an
 * invariant keeps just index ranges into that buffer. The ranges stay meaningful only with the
 * same sink, so the sink and the records have to be kept together. Both entry points share one
 * item loop and differ in where it starts and whether leading white space is skipped.
 */
#include "reader/items.h"

namespace invelim {

namespace {

std::size_t mark(const SideSink& sink) { return sink.terms.size(); }

}  // namespace

Outcome<InvTyp> parseRelation(const Text& t, std::size_t at) {
  constexpr auto relation =
      orElse(mapValue(fixedText(Expect::TextEq, "="), [](Unit) { return InvTyp::Invariant; }),
             orElse(mapValue(fixedText(Expect::TextDefine, ":="), [](Unit) { return InvTyp::IDefinition; }),
                    mapValue(fixedText(Expect::TextLeq, "<="), [](Unit) { return InvTyp::ILEQ; })));
  return relation(t, at);
}

Outcome<InvItem> parseInvariant(const Text& t, std::size_t at, SideSink& sink) {
  // Taken before the left side is parsed, since the sink may already hold the terms of earlier
  // invariants.
  const std::size_t leftBegin = mark(sink);
  auto side = [&sink](const Text& tt, std::size_t pos) { return parseSum(tt, pos, sink); };
  auto invariant = sequence(label(Expect::NewInvariant, side), [&](Unit) {
    const std::size_t rightBegin = mark(sink);
    return then(whiteSpace, sequence(parseRelation, [&, rightBegin](InvTyp typ) {
                  return then(whiteSpace, mapValue(side, [&, rightBegin, typ](Unit) {
                                // The last mark is read once the right side is in the sink. With 3
                                // terms already there, "a + b = c" gives leftBegin 3, rightBegin 5
                                // and end 6.
                                return InvItem{false, InvRecord{typ, leftBegin, rightBegin, mark(sink)}};
                              }));
                }));
  });
  return invariant(t, at);
}

Outcome<InvItem> parseComment(const Text& t, std::size_t at) {
  constexpr auto comment =
      then(label(Expect::CommentLine,
                 then(fixedText(Expect::TextHash, "#"), then(skipMany(satisfy(isCommentChar)), whiteSpace))),
           pure(InvItem{true, {}}));
  return comment(t, at);
}

Outcome<InvItem> parseItem(const Text& t, std::size_t at, SideSink& sink) {
  auto invariant = [&sink](const Text& tt, std::size_t pos) { return parseInvariant(tt, pos, sink); };
  return orElse(invariant, parseComment)(t, at);
}

namespace {

auto itemsThenEnd(SideSink& sink, std::vector<InvRecord>& records) {
  auto item = [&sink](const Text& tt, std::size_t pos) { return parseItem(tt, pos, sink); };
  // The fold's own value is an empty Unit; the results leave through `records`, to which comments
  // add nothing.
  auto items = many(item, Unit{}, [&records](Unit&, const InvItem& i) {
    if (!i.comment) records.push_back(i.invariant);
  });
  return then(items, endOfInput);
}

}  // namespace

Outcome<Unit> parseItems(const Text& t, SideSink& sink, std::vector<InvRecord>& records) {
  return then(whiteSpace, itemsThenEnd(sink, records))(t, 0);
}

Outcome<Unit> parseItemsFrom(const Text& t, std::size_t itemStart, SideSink& sink,
                             std::vector<InvRecord>& records) {
  // After an item the repetition has consumed input, so its outcome is that of the attempts
  // from here on: a consumed failure, or a success whose pending error is the last attempt's.
  return itemsThenEnd(sink, records)(t, itemStart);
}

}  // namespace invelim
