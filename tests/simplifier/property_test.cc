// choosePivots, applyPivots and ostrel against a direct transcription of the pass: names looked
// up as strings, every pivot swept over every expression from the last pivot down to the first
// with elimAll, the leftover set as a set of strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "simplifier/elimination.h"
#include "simplifier/linexpr.h"
#include "simplifier/notation.h"
#include "simplifier/pivots.h"
#include "simplifier/simplifier.h"
#include "simplifier/wrap.h"

namespace invelim {
namespace {

using notation::Vocab;

// The expressions of a list as views, and as copies.
std::vector<LinExpr> views(const ExprList& list) {
  std::vector<LinExpr> out;
  list.forEach([&out](LinExpr e) { out.push_back(e); });
  return out;
}

std::vector<LinTerms> copies(const ExprList& list) {
  std::vector<LinTerms> out;
  list.forEach([&out](LinExpr e) { out.emplace_back(e.begin(), e.end()); });
  return out;
}

std::vector<Pivot> refChoosePivots(const NameTable& names, const std::vector<LinExpr>& defs) {
  std::map<std::string, LinExpr> map;
  for (const LinExpr& d : defs)
    for (const Term& t : d) map[std::string(names[t.name])] = d;
  struct Entry {
    std::size_t dots;
    Pivot pivot;
  };
  std::vector<Entry> kept;
  for (const auto& [name, d] : map) {
    const auto dots = static_cast<std::size_t>(std::count(name.begin(), name.end(), '.'));
    if (dots == 0) continue;
    NameId id = 0;
    while (names[id] != name) ++id;
    kept.push_back({dots, {id, d}});
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Entry& a, const Entry& b) { return a.dots < b.dots; });
  std::vector<Pivot> pivots;
  for (const Entry& e : kept) pivots.push_back(e.pivot);
  return pivots;
}

std::vector<LinTerms> refApplyPivots(const std::vector<Pivot>& pivots, std::vector<LinTerms> list) {
  for (std::size_t j = pivots.size(); j-- > 0;) list = elimAll(pivots[j], std::move(list));
  return list;
}

std::set<std::string, std::less<>> refLeftoverVars(const NameTable& names, const std::vector<LinTerms>& eqs,
                                                   const std::vector<LinTerms>& ineqs) {
  std::set<std::string, std::less<>> leftover;
  for (const auto* list : {&eqs, &ineqs})
    for (const LinTerms& e : *list)
      for (const Term& t : e)
        if (names[t.name].find('.') != std::string::npos) leftover.emplace(names[t.name]);
  return leftover;
}

std::vector<LinExpr> refNeededDefs(const NameTable& names, const std::vector<LinExpr>& defs,
                                   const std::set<std::string, std::less<>>& leftover) {
  std::vector<LinExpr> kept;
  for (const LinExpr& d : defs)
    if (std::any_of(d.begin(), d.end(), [&](const Term& t) { return leftover.count(names[t.name]) > 0; }))
      kept.push_back(d);
  return kept;
}

SimpStore refOstrel(const NameTable& names, const InvStore& lines) {
  std::vector<LinTerms> eqs, ineqs;
  std::vector<LinExpr> defs;
  for (const InvLine l : lines) {
    if (l.typ == InvTyp::IDefinition)
      defs.push_back(l.expr);
    else
      (l.typ == InvTyp::Invariant ? eqs : ineqs).emplace_back(l.expr.begin(), l.expr.end());
  }
  const std::vector<Pivot> pivots = refChoosePivots(names, defs);
  eqs = refApplyPivots(pivots, eqs);
  ineqs = refApplyPivots(pivots, ineqs);
  const std::set<std::string, std::less<>> leftover = refLeftoverVars(names, eqs, ineqs);
  SimpStore out;
  for (const LinTerms& e : eqs) out.push_back({e, kRelEq});
  for (const LinExpr& d : refNeededDefs(names, defs, leftover)) out.push_back({d, kRelEq});
  for (const LinTerms& e : ineqs) out.push_back({e, kRelLeq});
  return out;
}

// The equalities of a split, then its inequalities.
ExprList targetsOf(const SplitLines& split) {
  ExprList targets(split.equalities.store(0));
  targets.append(split.equalities, 0);
  targets.append(split.inequalities, 0);
  return targets;
}

std::string numbered(const char* prefix, int i, const char* suffix = "") {
  std::string name = prefix;
  name += std::to_string(i);
  name += suffix;
  return name;
}

// Values chosen to overflow 32 bits when multiplied: 65536 * 65536 = 2^32 wraps to 0, and 46341 *
// 46341 = 2147488281 is just above 2147483647 and wraps to a negative number.
const Coef kLarge[] = {65536, -65536, 2147483647, -2147483647 - 1, 46341, 1073741824, 32768};

// The inputs of one family of rounds: the names to draw from, and how many lines and terms.
struct Shape {
  std::vector<std::string> pool;
  std::size_t maxLines;
  std::size_t maxTerms;
  int rounds;
};

// Many dotted names with up to three dots, for long lines: definitions too long to be held
// next to their pivot, expressions searched by halves, and long queues of waiting pivots.
std::vector<std::string> widePool() {
  std::vector<std::string> pool;
  for (int i = 0; i < 20; ++i) {
    pool.push_back(numbered("v", i));
    pool.push_back(numbered("d", i, ".f"));
    pool.push_back(numbered("d", i, ".g.h"));
    pool.push_back(numbered("e", i, ".f.g.h"));
  }
  return pool;
}

// The first shape runs many rounds with few names and short lines, so the same names meet often.
// The second draws from 80 names with up to 60 terms a line and runs fewer rounds.
const Shape kShapes[] = {
    {{"x", "y", "z", "a.b", "a.c", "b.a", "p.q", "p.q.r", "a.b.c", "...", "q.len"}, 10, 4, 4000},
    {widePool(), 12, 60, 300},
};

std::vector<std::string> randomNames(std::mt19937& rng, const std::vector<std::string>& all) {
  std::vector<std::string> pool = all;
  std::shuffle(pool.begin(), pool.end(), rng);
  // At least two names remain. The constant's entry is appended after the cut, so it can be drawn
  // in each round.
  pool.resize(std::uniform_int_distribution<std::size_t>(2, pool.size())(rng));
  pool.push_back("");
  return pool;
}

InvStore randomLines(std::mt19937& rng, const std::vector<std::string>& pool, const Vocab& vocab,
                     const Shape& shape) {
  InvStore lines;
  const std::size_t count = std::uniform_int_distribution<std::size_t>(0, shape.maxLines)(rng);
  for (std::size_t l = 0; l < count; ++l) {
    const unsigned kind = std::uniform_int_distribution<unsigned>(0, 9)(rng);
    const InvTyp typ = kind < 4 ? InvTyp::IDefinition : kind < 6 ? InvTyp::Invariant : InvTyp::ILEQ;
    std::map<NameId, std::uint32_t> sum;
    const std::size_t terms = std::uniform_int_distribution<std::size_t>(1, shape.maxTerms)(rng);
    for (std::size_t i = 0; i < terms; ++i) {
      const std::string& name = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
      Coef c = std::uniform_int_distribution<Coef>(-4, 4)(rng);
      if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
        c = kLarge[std::uniform_int_distribution<std::size_t>(0, std::size(kLarge) - 1)(rng)];
      sum[vocab.id(name)] += static_cast<std::uint32_t>(c);
    }
    LinTerms e;
    for (const auto& [id, c] : sum)
      if (c != 0) e.push_back({id, static_cast<Coef>(c)});
    lines.push_back({e, typ});
  }
  return lines;
}

TEST(SimplifierProperty, MatchesTheFullSweep) {
  std::mt19937 rng(20261221);
  for (const Shape& shape : kShapes) {
    for (int round = 0; round < shape.rounds; ++round) {
      SCOPED_TRACE(shape.maxTerms);
      SCOPED_TRACE(round);
      const std::vector<std::string> pool = randomNames(rng, shape.pool);
      notation::NamedExpr all;
      for (const std::string& n : pool) all.push_back({n, 1});
      const Vocab vocab({all});
      const NameTable& names = vocab.table();
      const InvStore lines = randomLines(rng, pool, vocab, shape);

      const SplitLines split = splitByTyp(lines);
      const std::vector<Pivot> pivots = choosePivots(dotCounts(names), split.definitions);
      const std::vector<Pivot> refPivots = refChoosePivots(names, views(split.definitions));
      ASSERT_EQ(pivots.size(), refPivots.size());
      for (std::size_t j = 0; j < pivots.size(); ++j) {
        ASSERT_EQ(pivots[j].name, refPivots[j].name);
        ASSERT_EQ(pivots[j].definition.data(), refPivots[j].definition.data());
      }
      const ExprList targets = targetsOf(split);
      ExprStore results;
      ASSERT_EQ(vocab.show(applyPivots(PivotTable(pivots), targets, results)),
                vocab.show(refApplyPivots(pivots, copies(targets))));
      ASSERT_EQ(vocab.show(ostrel(names, lines)), vocab.show(refOstrel(names, lines)));
    }
  }
}


// Coefficient palettes for long targets. Each draws a coefficient of a definition's pivot name
// (c) and of any other entry (x).
enum class Palette {
  Small,     // c and x in -4..4: many entries 1 or -1, so the divisor is mostly 1 at once
  NoUnits,   // c = 1 or -1, x never 1 or -1: the divisor must come from the whole expression
  Even,      // c = 1 or -1, x even, with powers of two: divisions by 2 and more, repeatedly
  Wrapping,  // products that wrap around to 0 and to -2147483648
};

Coef draw(std::mt19937& rng, Palette palette, bool pivotName) {
  const auto pick = [&rng](std::initializer_list<Coef> from) {
    return *(from.begin() + std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng));
  };
  const auto sign = [&rng](Coef x) {
    return std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? x : wrapNeg(x);
  };
  switch (palette) {
    case Palette::Small:
      return pick({-4, -3, -2, -1, 1, 2, 3, 4});
    case Palette::NoUnits:
      return pivotName ? sign(1) : sign(pick({2, 3, 4, 6, 9, 10}));
    case Palette::Even:
      return pivotName ? sign(1) : sign(pick({2, 4, 6, 8, 12, 1024, 3 << 12, 1 << 20}));
    case Palette::Wrapping:
      return pivotName ? pick({1, -1, 2, 65536, -2147483647 - 1})
                       : sign(pick({1, 2, 3, 65536, 32768, 1073741824, -2147483647 - 1}));
  }
  return 1;
}

// Long targets that meet hundreds of pivots. Definitions hold a few names, dotted ones among
// them, so that eliminations bring in names whose pivots are still to come and names whose
// pivots were passed; a target's entry on a pivot name is, as often as not, the coefficient in
// the pivot's definition or its negation, so that the combinations without a factor mix with
// the scaled ones.
TEST(SimplifierProperty, LongTargetsMatchTheFullSweep) {
  std::mt19937 rng(31122026);
  const Palette palettes[] = {Palette::Small, Palette::NoUnits, Palette::Even, Palette::Wrapping};
  for (int round = 0; round < 24; ++round) {
    const Palette palette = palettes[round % 4];
    SCOPED_TRACE(round);
    std::vector<std::string> dotted;
    std::vector<std::string> plain;
    const int dottedCount = std::uniform_int_distribution<int>(150, 400)(rng);
    for (int i = 0; i < dottedCount; ++i)
      dotted.push_back(i % 3 == 0 ? numbered("r", i, ".s.t") : numbered("p", i, ".q"));
    for (int i = 0; i < 60; ++i) plain.push_back(numbered("x", i));
    notation::NamedExpr all = {{"", 1}};
    for (const auto* list : {&dotted, &plain})
      for (const std::string& n : *list) all.push_back({n, 1});
    const Vocab vocab({all});
    const NameTable& names = vocab.table();
    const auto any = [&]() -> const std::string& {
      const std::size_t pool = dotted.size() + plain.size();
      const std::size_t k = std::uniform_int_distribution<std::size_t>(0, pool)(rng);
      static const std::string constant;
      return k == 0 ? constant : k <= dotted.size() ? dotted[k - 1] : plain[k - 1 - dotted.size()];
    };
    const auto build = [](std::map<NameId, std::uint32_t>& sum) {
      LinTerms e;
      for (const auto& [id, c] : sum)
        if (c != 0) e.push_back({id, static_cast<Coef>(c)});
      return e;
    };

    std::vector<std::pair<LinTerms, InvTyp>> lines;
    for (const std::string& name : dotted) {
      if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) continue;
      std::map<NameId, std::uint32_t> sum;
      sum[vocab.id(name)] = static_cast<std::uint32_t>(draw(rng, palette, true));
      const int others = std::uniform_int_distribution<int>(1, 4)(rng);
      for (int i = 0; i < others; ++i) {
        const NameId id = vocab.id(any());
        if (sum.count(id) == 0) sum[id] = static_cast<std::uint32_t>(draw(rng, palette, false));
      }
      lines.push_back({build(sum), InvTyp::IDefinition});
    }
    std::vector<LinExpr> defs;
    for (const auto& l : lines) defs.push_back(l.first);
    const std::vector<Pivot> refPivots = refChoosePivots(names, defs);
    std::map<NameId, Coef> pivotCoef;
    for (const Pivot& p : refPivots) pivotCoef[p.name] = findTerm(p.definition, p.name)->coef;

    const int longLines = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int i = 0; i < longLines; ++i) {
      std::map<NameId, std::uint32_t> sum;
      const int terms = std::uniform_int_distribution<int>(40, 400)(rng);
      for (int k = 0; k < terms; ++k) {
        const NameId id = vocab.id(any());
        Coef x = draw(rng, palette, false);
        if (const auto it = pivotCoef.find(id); it != pivotCoef.end()) {
          const int step = std::uniform_int_distribution<int>(0, 2)(rng);
          if (step == 0) x = it->second;
          if (step == 1) x = wrapNeg(it->second);
        }
        sum[id] = static_cast<std::uint32_t>(x);
      }
      lines.push_back({build(sum), i % 2 == 0 ? InvTyp::ILEQ : InvTyp::Invariant});
    }
    std::shuffle(lines.begin(), lines.end(), rng);
    InvStore store;
    for (const auto& [e, typ] : lines) store.push_back({e, typ});

    const SplitLines split = splitByTyp(store);
    const std::vector<Pivot> pivots = choosePivots(dotCounts(names), split.definitions);
    const ExprList targets = targetsOf(split);
    ExprStore results;
    ASSERT_EQ(vocab.show(applyPivots(PivotTable(pivots), targets, results)),
              vocab.show(refApplyPivots(pivots, copies(targets))));
    ASSERT_EQ(vocab.show(ostrel(names, store)), vocab.show(refOstrel(names, store)));
  }
}

}  // namespace
}  // namespace invelim
