#include "simplifier/simplifier.h"

#include <algorithm>
#include <utility>


namespace invelim {

NameSet leftoverVars(const DotCounts& dots, const ExprList& equalities, const ExprList& inequalities) {
  // The dotted names as bits, which stay in cache where the counts would not.
  NameSet dotted(dots.size());
  for (std::size_t id = 0; id < dots.size(); ++id)
    if (dots[id] > 0) dotted.insert(static_cast<NameId>(id));
  NameSet leftover(dots.size());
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
  out.append(equalities, 0);
  out.append(needed, 0);
  out.append(inequalities, 1);
  return out;
}

SimpStore ostrel(const NameTable& names, InvStore lines) {
  const DotCounts dots = dotCounts(names);
  ExprStore results;
  ExprList out;
  {
    SplitLines split = splitByTyp(lines);
    {
      const PivotTable pivots(choosePivots(dots, split.definitions));
      split.equalities = applyPivots(pivots, split.equalities, results);
      split.inequalities = applyPivots(pivots, split.inequalities, results);
    }
    const NameSet leftover = leftoverVars(dots, split.equalities, split.inequalities);
    out = assemble(split.equalities, neededDefs(split.definitions, leftover), split.inequalities);
  }
  const std::size_t size = out.size();
  return SimpStore(std::move(lines.exprs()), std::move(results), out.takeRuns(), size);
}

}  // namespace invelim
