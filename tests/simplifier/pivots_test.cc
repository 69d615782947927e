/*
 * Checks the steps that turn input lines into pivots: sorting lines by kind, counting the dots in
 * names, and choosing one definition for each dotted name. Inputs are written as text and parsed
 * by Lines, and results are turned back into text through the same vocabulary, so a failure shows
 * readable expressions. The pivot test feeds the output of the split into the choice, as the steps
 * depend on each other in that order.
 */
#include "simplifier/pivots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simplifier/notation.h"

namespace invelim {
namespace {

using notation::Lines;

TEST(SplitByTyp, KeepsEachKindInInputOrder) {
  // Each line becomes one sum, right side minus left side, so "u.v = 3" is shown as {3, u.v: -1}.
  // The repeated "2*x = x + x" cancels to {} and must appear twice: empty and equal expressions
  // are neither dropped nor merged.
  const Lines in({"u.v = 3", "x <= 1", "a.b := y", "z = a.b", "c.d := w.v + 1", "w.v <= 2",
                  "2*x = x + x", "2*x = x + x"});
  const SplitLines s = splitByTyp(in.lines);
  EXPECT_EQ(in.vocab.show(s.equalities), "{3, u.v: -1}, {a.b: 1, z: -1}, {}, {}");
  EXPECT_EQ(in.vocab.show(s.definitions), "{a.b: -1, y: 1}, {1, c.d: -1, w.v: 1}");
  EXPECT_EQ(in.vocab.show(s.inequalities), "{1, x: -1}, {2, w.v: -1}");
}

TEST(SplitByTyp, EmptyInput) {
  const SplitLines s = splitByTyp({});
  EXPECT_TRUE(s.equalities.empty());
  EXPECT_TRUE(s.definitions.empty());
  EXPECT_TRUE(s.inequalities.empty());
}

TEST(DotCount, CountsEveryDot) {
  struct Case {
    std::string name;
    std::uint32_t dots;
  };
  // Leading, trailing and adjacent dots count one by one, so "a..b" gives 2 although it has only
  // two non-empty parts.
  const Case kCases[] = {{"", 0}, {"x", 0}, {"a.b", 1}, {".a", 1}, {"a.", 1},
                         {"q.r.s", 2}, {"a..b", 2}, {"...", 3}, {"a,b:c", 0}};
  for (const Case& c : kCases) EXPECT_EQ(dotCount(c.name), c.dots) << c.name;
}

// Pivots shown as (name, Dk), Dk being the k-th definition of the input.
std::string showPivots(const Lines& in, const SplitLines& s, const std::vector<Pivot>& pivots) {
  std::string out;
  for (const Pivot& p : pivots) {
    // Counting starts at D1, so D0 in the output means that the pivot's definition was not found
    // in the list.
    std::size_t k = 0;
    std::size_t at = 0;
    s.definitions.forEach([&](LinExpr d) {
      ++k;
      // Addresses are compared, not terms, so that two equal definitions can still be told apart.
      // This works only if the pivots were chosen from this same split.
      if (d.data() == p.definition.data()) at = k;
    });
    if (!out.empty()) out += ", ";
    out.append("(").append(in.vocab.table()[p.name]).append(", D");
    out += std::to_string(at) + ")";
  }
  return out;
}

TEST(ChoosePivots, LastDefinitionPerNameFewestDotsFirst) {
  struct Case {
    std::vector<std::string> input;
    std::string pivots;
  };
  // In the second case D2 replaces D1 for p.x and also serves q.r.s, which comes later because it
  // has two dots. Ties go by bytewise name order, so Z.a precedes a.Z. A name that cancels within
  // its definition, as in "a.b := a.b + x", yields no pivot.
  const Case kCases[] = {
      {{}, ""},
      {{"p.x := y + 1", "z := p.x + q.r.s", "p.x <= 5"}, "(p.x, D2), (q.r.s, D2)"},
      {{"a.b.c := x", "b.c := y", "a.z := 2*w"}, "(a.z, D3), (b.c, D2), (a.b.c, D1)"},
      {{"x := s.t + 1"}, "(s.t, D1)"},
      {{"x := y + 2", "x <= 3"}, ""},
      {{"a.b := a.b + x"}, ""},
      {{"u.v = 3", "x <= 1", "a.b := y", "z = a.b", "c.d := w.v + 1", "w.v <= 2"},
       "(a.b, D1), (c.d, D2), (w.v, D2)"},
      {{"a.Z := x", "Z.a := y", "a.b2 := z", "a.b := w"},
       "(Z.a, D2), (a.Z, D1), (a.b, D4), (a.b2, D3)"},
      {{"a.b = x", "c.d <= y.z"}, ""},
      // The later of two definitions wins, however far apart; a definition without dots
      // changes nothing.
      {{"a.b := x", "y := z", "q = a.b", "c.d := a.b + 2", "w := 3"}, "(a.b, D3), (c.d, D3)"},
      {{"... := x + 1", "y.z := ..."}, "(y.z, D2), (..., D2)"},
      {{"k := 1 + a.b.c.d", "k := 1 + z.z"}, "(z.z, D2), (a.b.c.d, D1)"},
  };
  for (const Case& c : kCases) {
    const Lines in(c.input);
    SCOPED_TRACE(c.pivots);
    const SplitLines s = splitByTyp(in.lines);
    EXPECT_EQ(showPivots(in, s, choosePivots(dotCounts(in.vocab.table()), s.definitions)),
              c.pivots);
  }
}

}  // namespace
}  // namespace invelim
