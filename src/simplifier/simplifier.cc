#include "simplifier/simplifier.h"

#include <algorithm>
#include <utility>

#include "simplifier/prefetch.h"

namespace invelim {

NameSet leftoverVars(const DotCounts& dots, const std::vector<LinExpr>& equalities,
                     const std::vector<LinExpr>& inequalities) {
  // The dotted names as bits, which stay in cache where the counts would not.
  NameSet dotted(dots.size());
  for (std::size_t id = 0; id < dots.size(); ++id)
    if (dots[id] > 0) dotted.insert(static_cast<NameId>(id));
  NameSet leftover(dots.size());
  for (const auto* list : {&equalities, &inequalities}) {
    // The expressions lie apart in memory: those a little further on are requested meanwhile.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (i + kAhead < list->size()) prefetch((*list)[i + kAhead].data());
      for (const Term& t : (*list)[i])
        if (dotted.contains(t.name)) leftover.insert(t.name);
    }
  }
  return leftover;
}

std::vector<LinExpr> neededDefs(std::vector<LinExpr> definitions, const NameSet& leftover) {
  // Kept in place, moved towards the front; the others are released while at hand.
  std::size_t kept = 0;
  for (LinExpr& d : definitions) {
    if (std::any_of(d.begin(), d.end(), [&](const Term& t) { return leftover.contains(t.name); })) {
      if (&definitions[kept] != &d) definitions[kept] = std::move(d);
      ++kept;
    } else {
      LinExpr().swap(d);
    }
  }
  definitions.resize(kept);
  return definitions;
}

std::vector<SimpInv> assemble(std::vector<LinExpr> equalities, std::vector<LinExpr> needed,
                              std::vector<LinExpr> inequalities) {
  std::vector<SimpInv> out;
  out.reserve(equalities.size() + needed.size() + inequalities.size());
  for (LinExpr& e : equalities) out.push_back({std::move(e), kRelEq});
  for (LinExpr& d : needed) out.push_back({std::move(d), kRelEq});
  for (LinExpr& e : inequalities) out.push_back({std::move(e), kRelLeq});
  return out;
}

std::vector<SimpInv> ostrel(const NameTable& names, std::vector<InvLine> lines) {
  const DotCounts dots = dotCounts(names);
  SplitLines split = splitByTyp(std::move(lines));
  {
    const PivotTable pivots(choosePivots(dots, split.definitions));
    split.equalities = applyPivots(pivots, std::move(split.equalities));
    split.inequalities = applyPivots(pivots, std::move(split.inequalities));
  }
  const NameSet leftover = leftoverVars(dots, split.equalities, split.inequalities);
  return assemble(std::move(split.equalities), neededDefs(std::move(split.definitions), leftover),
                  std::move(split.inequalities));
}

}  // namespace invelim
