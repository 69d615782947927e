#include <gtest/gtest.h>

#include <string>

#include "reader/facility.h"

namespace invelim {
namespace {

// The text of an error over a small input, for comparing errors whole.
std::string render(const ParseError& e) {
  return syntaxErrorText(toSyntaxError(e, "abcdef", "t"));
}

ParseError errorAt(std::size_t offset, Expect expected, std::int32_t found) {
  ParseError e = unexpectedAt(offset, found);
  e.expect(expected);
  return e;
}

TEST(ReaderFacility, MergeErrors) {
  const ParseError none1 = noMessages(1);
  const ParseError none4 = noMessages(4);
  const ParseError digitAt2 = errorAt(2, Expect::Digit, 'c');
  const ParseError spaceAt2 = errorAt(2, Expect::Space, 'c');
  const ParseError symbolAt3 = errorAt(3, Expect::Symbol, 'd');
  struct Case {
    ParseError earlier, later;
    const char* text;
  };
  const Case kCases[] = {
      // An error without messages gives way to one with messages, wherever it stands.
      {digitAt2, none4, "\"t\" (line 1, column 3):\nunexpected \"c\"\nexpecting digit"},
      {none4, digitAt2, "\"t\" (line 1, column 3):\nunexpected \"c\"\nexpecting digit"},
      {none1, none4, "\"t\" (line 1, column 5):unknown parse error"},
      // At one place the messages join, the earlier first; a repeated one shows once.
      {digitAt2, spaceAt2, "\"t\" (line 1, column 3):\nunexpected \"c\"\nexpecting digit or space"},
      {spaceAt2, digitAt2, "\"t\" (line 1, column 3):\nunexpected \"c\"\nexpecting space or digit"},
      {digitAt2, digitAt2, "\"t\" (line 1, column 3):\nunexpected \"c\"\nexpecting digit"},
      // At different places the later one wins whole.
      {symbolAt3, digitAt2, "\"t\" (line 1, column 4):\nunexpected \"d\"\nexpecting symbol"},
      {digitAt2, symbolAt3, "\"t\" (line 1, column 4):\nunexpected \"d\"\nexpecting symbol"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(render(mergeErrors(c.earlier, c.later)), c.text);
  }
}

TEST(ReaderFacility, LabelRewritesOnlyEmptyStepsWithMessages) {
  const Text t = textOf("ab");
  // An empty success whose pending error has messages takes the label.
  const auto digits = label(Expect::Symbol, skipMany(digit));
  const Outcome<Unit> r = digits(t, 0);
  EXPECT_TRUE(r.ok && !r.consumed);
  EXPECT_EQ(render(r.error), "\"t\" (line 1, column 1):\nunexpected \"a\"\nexpecting symbol");
  // One without messages stays without.
  const Outcome<Unit> p = label(Expect::Symbol, pure(Unit{}))(t, 0);
  EXPECT_FALSE(p.error.hasMessages());
  // A consumed step keeps its own pending error.
  const Outcome<char32_t> c = label(Expect::Symbol, satisfy(isSymbolStart))(t, 0);
  EXPECT_TRUE(c.consumed);
  EXPECT_FALSE(c.error.hasMessages());
}

TEST(ReaderFacility, RepetitionKeepsOnlyTheLastAttemptsError) {
  // Each "a" and its white space leave "space" pending; only the failed attempt at "b" counts.
  const auto aThenSpace = then(satisfy([](char32_t c) { return c == U'a'; }), whiteSpace);
  const Outcome<Unit> r = skipMany(aThenSpace)(textOf("a a b"), 0);
  EXPECT_TRUE(r.ok && r.consumed);
  EXPECT_EQ(r.pos, 4u);
  EXPECT_EQ(syntaxErrorText(toSyntaxError(r.error, "a a b", "t")), "\"t\" (line 1, column 5):\nunexpected \"b\"");
  // Without the repetition the same text keeps what the white space expected.
  const Outcome<Unit> once = aThenSpace(textOf("a b"), 0);
  EXPECT_EQ(syntaxErrorText(toSyntaxError(once.error, "a b", "t")),
            "\"t\" (line 1, column 3):\nunexpected \"b\"\nexpecting space");
}

TEST(ReaderFacility, ChoiceDoesNotTakeBackConsumedInput) {
  const auto either = orElse(fixedText(Expect::TextLeq, "<="), fixedText(Expect::TextDefine, "<<"));
  const Outcome<Unit> r = either(textOf("<<"), 0);
  EXPECT_TRUE(!r.ok && r.consumed);
  EXPECT_EQ(render(r.error), "\"t\" (line 1, column 1):\nunexpected \"<\"\nexpecting \"<=\"");
  // Two empty failures list both expectations, in the order tried.
  const auto relation = orElse(fixedText(Expect::TextEq, "="), fixedText(Expect::TextLeq, "<="));
  EXPECT_EQ(render(relation(textOf("x"), 0).error),
            "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting \"=\" or \"<=\"");
}

}  // namespace
}  // namespace invelim
