#include "simplifier/pivots.h"

#include <algorithm>
#include <limits>

namespace invelim {

SplitLines splitByTyp(std::vector<InvLine> lines) {
  SplitLines out;
  for (InvLine& line : lines) {
    switch (line.typ) {
      case InvTyp::Invariant:
        out.equalities.push_back(std::move(line.expr));
        break;
      case InvTyp::IDefinition:
        out.definitions.push_back(std::move(line.expr));
        break;
      case InvTyp::ILEQ:
        out.inequalities.push_back(std::move(line.expr));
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

std::vector<Pivot> choosePivots(const DotCounts& dots, const std::vector<LinExpr>& definitions) {
  // The pivot map as a table over ids: the last definition holding each name. Ids are in name
  // order, so reading the table by ascending id reads the map in name order.
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  NameId top = 0;
  for (const LinExpr& d : definitions)
    if (!d.empty()) top = std::max(top, d.back().name);
  std::vector<std::size_t> last(definitions.empty() ? 0 : std::size_t{top} + 1, kNone);
  for (std::size_t i = 0; i < definitions.size(); ++i)
    for (const Term& t : definitions[i]) last[t.name] = i;

  struct Entry {
    std::uint32_t dots;
    Pivot pivot;
  };
  std::vector<Entry> kept;
  for (std::size_t id = 0; id < last.size(); ++id) {
    if (last[id] == kNone || dots[id] == 0) continue;
    kept.push_back({dots[id], {static_cast<NameId>(id), &definitions[last[id]]}});
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Entry& a, const Entry& b) { return a.dots < b.dots; });

  std::vector<Pivot> pivots;
  pivots.reserve(kept.size());
  for (const Entry& e : kept) pivots.push_back(e.pivot);
  return pivots;
}

}  // namespace invelim
