#include "simplifier/simplifier.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <utility>

#include "simplifier/elimination.h"

namespace invelim {

namespace {

constexpr std::uint32_t kNoPivot = std::numeric_limits<std::uint32_t>::max();

const Term* find(const LinExpr& e, NameId name) {
  const auto it = std::lower_bound(e.begin(), e.end(), name,
                                   [](const Term& t, NameId n) { return t.name < n; });
  return it == e.end() || it->name != name ? nullptr : &*it;
}

// The pivots laid out for the sweep: each definition copied once into one array, next to the
// pivot index of each of its names, so that an elimination reads two short runs of memory.
struct PivotTable {
  struct Entry {
    NameId name;
    Coef coef;            // the coefficient of name in the definition
    std::size_t begin;    // the definition's terms: terms[begin, end)
    std::size_t end;
  };
  std::vector<Entry> entries;            // by pivot index
  std::vector<Term> terms;
  std::vector<std::uint32_t> termPivot;  // the pivot index of terms[i].name, or kNoPivot
  std::vector<std::uint32_t> byName;     // the pivot index of a name id, or kNoPivot

  std::uint32_t pivotOf(NameId name) const {
    return name < byName.size() ? byName[name] : kNoPivot;
  }
};

PivotTable pivotTable(const std::vector<Pivot>& pivots) {
  PivotTable table;
  NameId top = 0;
  for (const Pivot& p : pivots) top = std::max(top, p.name);
  table.byName.assign(pivots.empty() ? 0 : std::size_t{top} + 1, kNoPivot);
  for (std::size_t j = 0; j < pivots.size(); ++j)
    table.byName[pivots[j].name] = static_cast<std::uint32_t>(j);

  // Pivots that share a definition share its copy: group them by definition.
  std::vector<std::pair<const LinExpr*, std::uint32_t>> order;
  order.reserve(pivots.size());
  for (std::size_t j = 0; j < pivots.size(); ++j)
    order.emplace_back(pivots[j].definition, static_cast<std::uint32_t>(j));
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return std::less<const LinExpr*>()(a.first, b.first) ||
           (a.first == b.first && a.second < b.second);
  });
  table.entries.resize(pivots.size());
  const LinExpr* copied = nullptr;
  std::size_t begin = 0;
  for (const auto& [definition, j] : order) {
    const LinExpr& d = *definition;
    if (&d != copied) {
      copied = &d;
      begin = table.terms.size();
      table.terms.insert(table.terms.end(), d.begin(), d.end());
      for (const Term& t : d) table.termPivot.push_back(table.pivotOf(t.name));
    }
    table.entries[j] = {pivots[j].name, find(d, pivots[j].name)->coef, begin, begin + d.size()};
  }
  return table;
}

}  // namespace

std::vector<LinExpr> applyPivots(const std::vector<Pivot>& pivots, std::vector<LinExpr> exprs) {
  const PivotTable table = pivotTable(pivots);
  // Instead of sweeping every pivot over every expression, each expression visits only the
  // pivots of the names it holds, highest index first, as the sweep from the last pivot down
  // would reach them. An elimination can bring in names of its definition; those with a lower
  // index join the queue, the others were passed already and stay. Duplicates in the queue
  // come out one after the other and are skipped.
  // The intermediate results alternate between two buffers kept for the whole call; the final
  // one is copied back into the expression's own storage, so a result takes no more memory
  // than it needs and the buffers are allocated only while they grow.
  std::vector<std::uint32_t> queue;
  LinExpr buffers[2];
  for (LinExpr& e : exprs) {
    queue.clear();
    for (const Term& t : e)
      if (const std::uint32_t j = table.pivotOf(t.name); j != kNoPivot) queue.push_back(j);
    if (queue.empty()) continue;
    std::make_heap(queue.begin(), queue.end());
    const LinExpr* current = &e;
    std::size_t next = 0;
    std::uint32_t previous = kNoPivot;
    while (!queue.empty()) {
      std::pop_heap(queue.begin(), queue.end());
      const std::uint32_t j = queue.back();
      queue.pop_back();
      if (j == previous) continue;
      previous = j;
      const PivotTable::Entry& pivot = table.entries[j];
      const Term* v = find(*current, pivot.name);
      if (v == nullptr) continue;
      const std::span<const Term> d(table.terms.data() + pivot.begin, pivot.end - pivot.begin);
      combineInto(pivot.coef, v->coef, d, *current, buffers[next]);
      current = &buffers[next];
      next ^= 1;
      for (std::size_t i = pivot.begin; i < pivot.end; ++i) {
        if (const std::uint32_t k = table.termPivot[i]; k < j) {
          queue.push_back(k);
          std::push_heap(queue.begin(), queue.end());
        }
      }
    }
    if (current != &e) e.assign(current->begin(), current->end());
  }
  return exprs;
}

std::vector<NameId> leftoverVars(const DotCounts& dots, const std::vector<LinExpr>& equalities,
                                 const std::vector<LinExpr>& inequalities) {
  std::vector<bool> seen(dots.size(), false);
  for (const auto* list : {&equalities, &inequalities})
    for (const LinExpr& e : *list)
      for (const Term& t : e)
        if (dots[t.name] > 0) seen[t.name] = true;
  std::vector<NameId> leftover;
  for (std::size_t id = 0; id < seen.size(); ++id)
    if (seen[id]) leftover.push_back(static_cast<NameId>(id));
  return leftover;
}

std::vector<LinExpr> neededDefs(std::vector<LinExpr> definitions,
                                const std::vector<NameId>& leftover) {
  std::vector<bool> member(leftover.empty() ? 0 : std::size_t{leftover.back()} + 1, false);
  for (const NameId id : leftover) member[id] = true;
  const auto needed = [&member](const LinExpr& d) {
    return std::any_of(d.begin(), d.end(),
                       [&member](const Term& t) { return t.name < member.size() && member[t.name]; });
  };
  std::vector<LinExpr> kept;
  for (LinExpr& d : definitions)
    if (needed(d)) kept.push_back(std::move(d));
  return kept;
}

std::vector<SimpInv> ostrel(const NameTable& names, std::vector<InvLine> lines) {
  const DotCounts dots = dotCounts(names);
  SplitLines split = splitByTyp(std::move(lines));
  // Each expression is reduced by itself, so the equalities and then the inequalities go
  // through one call, which lays the pivots out once.
  const std::size_t equalityCount = split.equalities.size();
  std::vector<LinExpr> reduced = std::move(split.equalities);
  reduced.reserve(equalityCount + split.inequalities.size());
  for (LinExpr& e : split.inequalities) reduced.push_back(std::move(e));
  split.inequalities = {};
  {
    // The pivots point into split.definitions, which stays untouched while they live.
    const std::vector<Pivot> pivots = choosePivots(dots, split.definitions);
    reduced = applyPivots(pivots, std::move(reduced));
  }
  const std::vector<NameId> leftover = leftoverVars(dots, reduced, {});
  std::vector<LinExpr> definitions = neededDefs(std::move(split.definitions), leftover);

  std::vector<SimpInv> out;
  out.reserve(reduced.size() + definitions.size());
  for (std::size_t i = 0; i < equalityCount; ++i) out.push_back({std::move(reduced[i]), kRelEq});
  for (LinExpr& d : definitions) out.push_back({std::move(d), kRelEq});
  for (std::size_t i = equalityCount; i < reduced.size(); ++i)
    out.push_back({std::move(reduced[i]), kRelLeq});
  return out;
}

}  // namespace invelim
