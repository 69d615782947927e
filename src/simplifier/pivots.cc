#include "simplifier/pivots.h"

#include <algorithm>

namespace invelim {

SplitLines splitByTyp(std::vector<InvLine> lines) {
  // Reserved exactly, so that each expression moves once and no list keeps spare room.
  std::size_t counts[3] = {0, 0, 0};
  for (const InvLine& line : lines) ++counts[static_cast<std::size_t>(line.typ)];
  SplitLines out;
  out.equalities.reserve(counts[static_cast<std::size_t>(InvTyp::Invariant)]);
  out.definitions.reserve(counts[static_cast<std::size_t>(InvTyp::IDefinition)]);
  out.inequalities.reserve(counts[static_cast<std::size_t>(InvTyp::ILEQ)]);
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
  NameId top = 0;
  for (const LinExpr& d : definitions)
    if (!d.empty()) top = std::max(top, d.back().name);
  std::vector<const LinExpr*> last(definitions.empty() ? 0 : std::size_t{top} + 1, nullptr);
  for (const LinExpr& d : definitions)
    for (const Term& t : d) last[t.name] = &d;
  const auto kept = [&](std::size_t id) { return last[id] != nullptr && dots[id] > 0; };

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
