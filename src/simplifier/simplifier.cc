#include "simplifier/simplifier.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace invelim {

NameSet dottedNames(const DotCounts& dots) {
  NameSet dotted(dots.size());
  for (std::size_t id = 0; id < dots.size(); ++id)
    if (dots[id] > 0) dotted.insert(static_cast<NameId>(id));
  return dotted;
}

NameSet leftoverVars(const NameSet& dotted, const ExprList& equalities, const ExprList& inequalities) {
  NameSet leftover(dotted.bound());
  for (const ExprList* list : {&equalities, &inequalities}) {
    list->forEach([&](LinExpr e) {
      for (const Term& t : e)
        if (dotted.contains(t.name)) leftover.insert(t.name);
    });
  }
  return leftover;
}

ExprList neededDefs(const ExprList& definitions, const NameSet& leftover) {
  ExprList kept(definitions.store(0), definitions.store(1));
  definitions.forEachAt([&](LinExpr d, std::uint8_t store, std::uint64_t i) {
    if (std::any_of(d.begin(), d.end(), [&](const Term& t) { return leftover.contains(t.name); }))
      kept.add(store, i);
  });
  return kept;
}

ExprList assemble(const ExprList& equalities, const ExprList& needed, const ExprList& inequalities) {
  ExprList out(equalities.store(0), equalities.store(1));
  out.reserveRuns(equalities.runs().size() + needed.runs().size() + inequalities.runs().size());
  out.append(equalities, 0);
  out.append(needed, 0);
  out.append(inequalities, 1);
  return out;
}

SimpStore ostrel(const NameTable& names, InvStore lines) {
  ExprStore results;
  ExprList out;
  {
    SplitLines split = splitByTyp(lines);
    // The counts are needed only to choose the pivots; the bits of the dotted names stay.
    NameSet dotted;
    std::vector<Pivot> chosen;
    {
      const DotCounts dots = dotCounts(names);
      dotted = dottedNames(dots);
      chosen = choosePivots(dots, split.definitions);
    }
    {
      const PivotTable pivots(std::exchange(chosen, {}));
      // Every changed expression takes one record, and the input's terms are a fair guess at
      // the changed ones' terms. Reserved beforehand, the arrays are not copied as they grow
      // while the pivot table is held; pages never written are never taken from memory.
      results.reserve(split.equalities.size() + split.inequalities.size());
      reserveIfLent(results.terms(), lines.exprs().terms().size());
      split.equalities = applyPivots(pivots, split.equalities, results);
      split.inequalities = applyPivots(pivots, split.inequalities, results);
    }
    const NameSet leftover = leftoverVars(dotted, split.equalities, split.inequalities);
    out = assemble(split.equalities, neededDefs(split.definitions, leftover), split.inequalities);
  }
  const std::size_t size = out.size();
  return SimpStore(std::move(lines.exprs()), std::move(results), out.takeRuns(), size);
}

}  // namespace invelim
