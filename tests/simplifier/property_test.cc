// applyPivots, choosePivots and ostrel against a direct transcription of the sweep: every pivot
// over every expression, from the last pivot down to the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "simplifier/elimination.h"
#include "simplifier/notation.h"
#include "simplifier/pivots.h"
#include "simplifier/simplifier.h"

namespace invelim {
namespace {

using notation::Vocab;

std::vector<Pivot> refChoosePivots(const NameTable& names, const std::vector<LinExpr>& defs) {
  std::map<std::string, const LinExpr*> map;
  for (const LinExpr& d : defs)
    for (const Term& t : d) map[std::string(names[t.name])] = &d;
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

std::vector<LinExpr> refApplyPivots(const std::vector<Pivot>& pivots, std::vector<LinExpr> list) {
  for (std::size_t j = pivots.size(); j-- > 0;) list = elimAll(pivots[j], std::move(list));
  return list;
}

std::vector<SimpInv> refOstrel(const NameTable& names, const std::vector<InvLine>& lines) {
  std::vector<LinExpr> eqs, defs, ineqs;
  for (const InvLine& l : lines)
    (l.typ == InvTyp::Invariant ? eqs : l.typ == InvTyp::IDefinition ? defs : ineqs).push_back(l.expr);
  const std::vector<Pivot> pivots = refChoosePivots(names, defs);
  eqs = refApplyPivots(pivots, eqs);
  ineqs = refApplyPivots(pivots, ineqs);
  std::set<std::string, std::less<>> leftover;
  for (const auto* list : {&eqs, &ineqs})
    for (const LinExpr& e : *list)
      for (const Term& t : e)
        if (names[t.name].find('.') != std::string::npos) leftover.emplace(names[t.name]);
  std::vector<SimpInv> out;
  for (const LinExpr& e : eqs) out.push_back({e, kRelEq});
  for (const LinExpr& d : defs)
    if (std::any_of(d.begin(), d.end(), [&](const Term& t) { return leftover.count(names[t.name]) > 0; }))
      out.push_back({d, kRelEq});
  for (const LinExpr& e : ineqs) out.push_back({e, kRelLeq});
  return out;
}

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
    pool.push_back("v" + std::to_string(i));
    pool.push_back("d" + std::to_string(i) + ".f");
    pool.push_back("d" + std::to_string(i) + ".g.h");
    pool.push_back("e" + std::to_string(i) + ".f.g.h");
  }
  return pool;
}

const Shape kShapes[] = {
    {{"x", "y", "z", "a.b", "a.c", "b.a", "p.q", "p.q.r", "a.b.c", "...", "q.len"}, 10, 4, 4000},
    {widePool(), 12, 60, 300},
};

std::vector<std::string> randomNames(std::mt19937& rng, const std::vector<std::string>& all) {
  std::vector<std::string> pool = all;
  std::shuffle(pool.begin(), pool.end(), rng);
  pool.resize(std::uniform_int_distribution<std::size_t>(2, pool.size())(rng));
  pool.push_back("");
  return pool;
}

std::vector<InvLine> randomLines(std::mt19937& rng, const std::vector<std::string>& pool,
                                 const Vocab& vocab, const Shape& shape) {
  std::vector<InvLine> lines(std::uniform_int_distribution<std::size_t>(0, shape.maxLines)(rng));
  for (InvLine& line : lines) {
    const unsigned kind = std::uniform_int_distribution<unsigned>(0, 9)(rng);
    line.typ = kind < 4 ? InvTyp::IDefinition : kind < 6 ? InvTyp::Invariant : InvTyp::ILEQ;
    std::map<NameId, std::uint32_t> sum;
    const std::size_t terms = std::uniform_int_distribution<std::size_t>(1, shape.maxTerms)(rng);
    for (std::size_t i = 0; i < terms; ++i) {
      const std::string& name = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
      Coef c = std::uniform_int_distribution<Coef>(-4, 4)(rng);
      if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
        c = kLarge[std::uniform_int_distribution<std::size_t>(0, std::size(kLarge) - 1)(rng)];
      sum[vocab.id(name)] += static_cast<std::uint32_t>(c);
    }
    for (const auto& [id, c] : sum)
      if (c != 0) line.expr.push_back({id, static_cast<Coef>(c)});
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
      const std::vector<InvLine> lines = randomLines(rng, pool, vocab, shape);

      const SplitLines split = splitByTyp(lines);
      const std::vector<Pivot> pivots = choosePivots(dotCounts(names), split.definitions);
      const std::vector<Pivot> refPivots = refChoosePivots(names, split.definitions);
      ASSERT_EQ(pivots.size(), refPivots.size());
      for (std::size_t j = 0; j < pivots.size(); ++j) {
        ASSERT_EQ(pivots[j].name, refPivots[j].name);
        ASSERT_EQ(pivots[j].definition, refPivots[j].definition);
      }
      std::vector<LinExpr> targets = split.equalities;
      targets.insert(targets.end(), split.inequalities.begin(), split.inequalities.end());
      ASSERT_EQ(vocab.show(applyPivots(pivots, targets)), vocab.show(refApplyPivots(pivots, targets)));
      ASSERT_EQ(vocab.show(ostrel(names, lines)), vocab.show(refOstrel(names, lines)));
    }
  }
}

}  // namespace
}  // namespace invelim
