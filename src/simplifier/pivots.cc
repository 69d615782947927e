#include "simplifier/pivots.h"

#include <algorithm>

namespace invelim {

SplitLines splitByTyp(const InvStore& lines) {
  const ExprStore* store = &lines.exprs();
  SplitLines out{ExprList(store), ExprList(store), ExprList(store)};
  // Runs of lines of one kind make one entry each, so a list takes little room beside the lines.
  // The runs are counted first: lists of millions of runs are not copied as they grow.
  std::size_t runs[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < store->size(); ++i)
    if (i == 0 || store->tag(i) != store->tag(i - 1)) ++runs[store->tag(i)];
  out.equalities.reserveRuns(runs[static_cast<std::size_t>(InvTyp::Invariant)]);
  out.definitions.reserveRuns(runs[static_cast<std::size_t>(InvTyp::IDefinition)]);
  out.inequalities.reserveRuns(runs[static_cast<std::size_t>(InvTyp::ILEQ)]);
  for (std::size_t i = 0; i < store->size(); ++i) {
    switch (static_cast<InvTyp>(store->tag(i))) {
      case InvTyp::Invariant:
        out.equalities.add(0, i);
        break;
      case InvTyp::IDefinition:
        out.definitions.add(0, i);
        break;
      case InvTyp::ILEQ:
        out.inequalities.add(0, i);
        break;
    }
  }
  return out;
}

std::uint32_t dotCount(std::string_view name) {
  return static_cast<std::uint32_t>(std::count(name.begin(), name.end(), '.'));
}

DotCounts dotCounts(const NameTable& names) {
  DotCounts dots;
  dots.reserve(names.size());
  for (NameId id = 0; id < names.size(); ++id) dots.push_back(dotCount(names[id]));
  return dots;
}

std::vector<Pivot> choosePivots(const DotCounts& dots, const ExprList& definitions) {
  // The pivot map as a table over ids: the last definition holding each name. Ids are in name
  // order, so reading the table by ascending id reads the map in name order.
  NameId top = 0;
  definitions.forEach([&top](LinExpr d) {
    if (!d.empty()) top = std::max(top, d.back().name);
  });
  std::vector<LinExpr> last(definitions.empty() ? 0 : std::size_t{top} + 1);
  definitions.forEach([&last](LinExpr d) {
    for (const Term& t : d) last[t.name] = d;
  });
  // A definition that holds a name is not empty.
  const auto kept = [&](std::size_t id) { return !last[id].empty() && dots[id] > 0; };

  // A stable counting sort by dot count, read twice off the table: linear, as no count
  // exceeds the length of its name.
  std::uint32_t most = 0;
  for (std::size_t id = 0; id < last.size(); ++id)
    if (kept(id)) most = std::max(most, dots[id]);
  std::vector<std::size_t> start(std::size_t{most} + 2, 0);
  for (std::size_t id = 0; id < last.size(); ++id)
    if (kept(id)) ++start[std::size_t{dots[id]} + 1];
  for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
  std::vector<Pivot> pivots(start.back());
  for (std::size_t id = 0; id < last.size(); ++id)
    if (kept(id)) pivots[start[dots[id]]++] = {static_cast<NameId>(id), last[id]};
  return pivots;
}

}  // namespace invelim
