#include "simplifier/simplifier.h"

#include <algorithm>
#include <utility>

namespace invelim {

NameSet leftoverVars(const DotCounts& dots, const std::vector<LinExpr>& equalities,
                     const std::vector<LinExpr>& inequalities) {
  NameSet leftover{std::vector<std::uint64_t>((dots.size() + 63) / 64, 0)};
  for (const auto* list : {&equalities, &inequalities})
    for (const LinExpr& e : *list)
      for (const Term& t : e)
        if (dots[t.name] > 0) leftover.bits[t.name / 64] |= std::uint64_t{1} << (t.name % 64);
  return leftover;
}

std::vector<LinExpr> neededDefs(std::vector<LinExpr> definitions, const NameSet& leftover) {
  std::vector<LinExpr> kept;
  for (LinExpr& d : definitions) {
    if (std::any_of(d.begin(), d.end(), [&](const Term& t) { return leftover.contains(t.name); }))
      kept.push_back(std::move(d));
    else
      LinExpr().swap(d);  // released while at hand, rather than all at the end
  }
  return kept;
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
