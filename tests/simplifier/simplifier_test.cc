#include "simplifier/simplifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simplifier/notation.h"

namespace invelim {
namespace {

using notation::Lines;

struct Case {
  std::vector<std::string> input;
  std::string expected;
};

const Case kCases[] = {
    {{}, ""},
    // Equal coefficients: the definition is subtracted, and no definition is needed after.
    {{"q.len := x + y", "q.len <= 10"}, R"(({10, x: -1, y: -1}, "<="))"},
    // Equalities come first; a definition holding a leftover name follows them, unchanged.
    {{"x <= 1", "z = a.b", "a.b := c.d + y"},
     R"(({c.d: 1, y: 1, z: -1}, "="), ({a.b: -1, c.d: 1, y: 1}, "="), ({1, x: -1}, "<="))"},
    // A line that cancels entirely stays, empty.
    {{"q.len := x + y", "q.len = x + y"}, R"(({}, "="))"},
    // A definition without a dotted name is neither used nor passed on.
    {{"x := y + 1", "x <= 3"}, R"(({3, x: -1}, "<="))"},
    // A name eliminated and brought back by the same definition; a leftover name that no
    // definition holds pulls in nothing.
    {{"u.v = 3", "x <= 1", "a.b := y", "z = a.b", "c.d := w.v + 1", "w.v <= 2"},
     R"(({3, u.v: -1}, "="), ({y: 1, z: -1}, "="), ({1, c.d: -1, w.v: 1}, "="), )"
     R"(({1, x: -1}, "<="), ({2, w.v: -1}, "<="))"},
    // The order of the pivots decides the outcome.
    {{"a.x := b.y + 1", "b.y := z", "a.x <= 10"},
     R"(({1, a.x: -1, b.y: 1}, "="), ({b.y: -1, z: 1}, "="), ({9, b.y: -1}, "<="))"},
    {{"b.y := a.x + 1", "a.x := z", "b.y <= 10"}, R"(({9, z: -1}, "<="))"},
    {{"b.y := a.b.c + 1", "a.b.c := z", "b.y <= 10"},
     R"(({1, a.b.c: 1, b.y: -1}, "="), ({a.b.c: -1, z: 1}, "="), ({9, a.b.c: -1}, "<="))"},
    {{"a.b.c := b.y + 1", "b.y := z", "a.b.c <= 10"}, R"(({9, z: -1}, "<="))"},
    // Without definitions everything passes unchanged, equalities first.
    {{"x <= 1", "y = 2"}, R"(({2, y: -1}, "="), ({1, x: -1}, "<="))"},
    {{"x.y <= 3"}, R"(({3, x.y: -1}, "<="))"},
    {{"q.len := x + y"}, ""},
    {{"a.b := x", "a.b := y", "a.b <= 1"}, R"(({1, y: -1}, "<="))"},
    // Two dotted names traded back and forth.
    {{"a.b := c.d", "a.b <= 3", "c.d <= 3"},
     R"(({a.b: -1, c.d: 1}, "="), ({3, c.d: -1}, "<="), ({3, c.d: -1}, "<="))"},
    {{"a.b := c.d", "a.b <= 3"}, R"(({a.b: -1, c.d: 1}, "="), ({3, c.d: -1}, "<="))"},
    {{"a.b := c.d", "c.d <= 3"}, R"(({a.b: -1, c.d: 1}, "="), ({3, c.d: -1}, "<="))"},
    // The names of a needed definition do not enlarge the leftover set.
    {{"a.x := b.y + 1", "c.z := a.x + w", "a.x <= 10"},
     R"(({a.x: 1, c.z: -1, w: 1}, "="), ({10, c.z: -1, w: 1}, "<="))"},
    {{"a.b := c.d + 1", "a.b := c.d + 1", "a.b <= 2"},
     R"(({1, a.b: -1, c.d: 1}, "="), ({1, a.b: -1, c.d: 1}, "="), ({1, c.d: -1}, "<="))"},
    {{"a.b := x + 1", "a.b = y", "a.b <= y"},
     R"(({-1, x: -1, y: 1}, "="), ({-1, x: -1, y: 1}, "<="))"},
    {{"a.b := 1", "c.d = a.b + c.d"}, R"(({1}, "="))"},
    {{"a.b := 5", "a.b <= 5"}, R"(({}, "<="))"},
    // a.a cancels at c.c, comes back at b.b and goes at its own, lower pivot.
    {{"c.c := a.a + x", "b.b := y + a.a", "a.a := 2", "c.c + b.b <= a.a"},
     R"(({-2, x: -1, y: -1}, "<="))"},
    // Wrap-around turns products into zero entries, which stay and are eliminated like others.
    {{"x := 65536*p.q.r", "a.b := y + z", "2*p.q.r + 65536*a.b <= 0"},
     R"(({x: -1, y: 0, z: 0}, "<="))"},
};

TEST(Ostrel, ReducesTheLinesAndPassesOnTheNeededDefinitions) {
  for (const Case& c : kCases) {
    const Lines in(c.input);
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(in.vocab.show(ostrel(in.vocab.table(), in.lines)), c.expected);
  }
}

TEST(LeftoverVars, DottedNamesOfBothLists) {
  const Lines in({"z.z <= a.b + x", "a.b = c.d + c.d.e", "y <= z.z"});
  const SplitLines split = splitByTyp(in.lines);
  const NameSet leftover = leftoverVars(dottedNames(dotCounts(in.vocab.table())), split.equalities, split.inequalities);
  std::string got;
  for (NameId id = 0; id < in.vocab.table().size(); ++id)
    if (leftover.contains(id)) got.append(in.vocab.table()[id]).append(" ");
  EXPECT_EQ(got, "a.b c.d c.d.e z.z ");
  EXPECT_FALSE(leftover.contains(static_cast<NameId>(in.vocab.table().size() + 100)));
}

TEST(NeededDefs, KeepsDefinitionsHoldingALeftoverName) {
  // The leftover set is c.d and w.v; x.y is dotted but no reduced line holds it.
  const Lines in({"c.d <= w.v", "a.b := y", "x.y := c.d + 1", "a.b := z + x.y", "q := w.v",
                  "x.y := y", "a.b := y"});
  const SplitLines split = splitByTyp(in.lines);
  const NameSet leftover = leftoverVars(dottedNames(dotCounts(in.vocab.table())), split.equalities, split.inequalities);
  // Kept whole and in order, whichever side the name stands on; equal unneeded ones both go.
  EXPECT_EQ(in.vocab.show(neededDefs(split.definitions, leftover)), "{1, c.d: 1, x.y: -1}, {q: -1, w.v: 1}");
  EXPECT_TRUE(neededDefs(ExprList(), leftover).empty());
  EXPECT_TRUE(neededDefs(split.definitions, NameSet{}).empty());
}

}  // namespace
}  // namespace invelim
