#include "simplifier/simplifier.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <utility>

#include "simplifier/elimination.h"
#include "simplifier/linexpr.h"

namespace invelim {

namespace {

constexpr std::uint32_t kNoPivot = std::numeric_limits<std::uint32_t>::max();

// A hint to fetch the memory at p into the cache; it changes nothing else.
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

// The pivots laid out for the sweep, one cache line per pivot: its name and, for the common
// short definition, the definition's terms, so that an elimination mostly reads one line of
// memory. A longer definition is copied once into a shared array, however many pivots it has.
struct PivotTable {
  static constexpr std::size_t kInline = 6;
  struct alignas(64) Entry {
    NameId name;
    std::uint32_t size;  // the number of the definition's terms; ids are 32 bits and each at
                         // most once, so a definition has fewer than 2^32 terms
    std::size_t begin;   // a long definition's terms: shared[begin, begin + size)
    Term inlined[kInline];  // a short definition's terms
  };
  static_assert(sizeof(Entry) == 64);
  std::vector<Entry> entries;          // by pivot index
  std::vector<Term> shared;
  std::vector<std::uint32_t> byName;   // the pivot index of a name id, or kNoPivot
  std::vector<std::uint64_t> isPivot;  // one bit per name id below byName.size()

  std::uint32_t pivotOf(NameId name) const {
    // The bit set is small enough to stay in cache, and most names are no pivot.
    if (name >= byName.size() || (isPivot[name / 64] >> (name % 64) & 1U) == 0) return kNoPivot;
    return byName[name];
  }

  std::span<const Term> definition(const Entry& entry) const {
    if (entry.size <= kInline) return {entry.inlined, entry.size};
    return {shared.data() + entry.begin, entry.size};
  }
};

PivotTable pivotTable(const std::vector<Pivot>& pivots) {
  PivotTable table;
  NameId top = 0;
  for (const Pivot& p : pivots) top = std::max(top, p.name);
  const std::size_t names = pivots.empty() ? 0 : std::size_t{top} + 1;
  table.byName.assign(names, kNoPivot);
  table.isPivot.assign((names + 63) / 64, 0);
  for (std::size_t j = 0; j < pivots.size(); ++j) {
    const NameId name = pivots[j].name;
    table.byName[name] = static_cast<std::uint32_t>(j);
    table.isPivot[name / 64] |= std::uint64_t{1} << (name % 64);
  }

  // Pivots that share a long definition share its copy: group them by definition.
  std::vector<std::pair<const LinExpr*, std::uint32_t>> order;
  for (std::size_t j = 0; j < pivots.size(); ++j)
    if (pivots[j].definition->size() > PivotTable::kInline)
      order.emplace_back(pivots[j].definition, static_cast<std::uint32_t>(j));
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return std::less<const LinExpr*>()(a.first, b.first) ||
           (a.first == b.first && a.second < b.second);
  });
  table.entries.resize(pivots.size());
  for (std::size_t j = 0; j < pivots.size(); ++j) {
    const LinExpr& d = *pivots[j].definition;
    PivotTable::Entry& entry = table.entries[j];
    entry.name = pivots[j].name;
    entry.size = static_cast<std::uint32_t>(d.size());
    entry.begin = 0;
    if (d.size() <= PivotTable::kInline) std::copy(d.begin(), d.end(), entry.inlined);
  }
  const LinExpr* copied = nullptr;
  std::size_t begin = 0;
  for (const auto& [definition, j] : order) {
    if (definition != copied) {
      copied = definition;
      begin = table.shared.size();
      table.shared.insert(table.shared.end(), definition->begin(), definition->end());
    }
    table.entries[j].begin = begin;
  }
  return table;
}

// The pivot indices an expression still has to visit, each once, taken highest first. Few
// pivots wait at a time, so they are kept sorted in a plain array; a long queue becomes a heap,
// whose duplicates come out one after the other and are skipped.
class PivotQueue {
 public:
  void clear() {
    items_.clear();
    heap_ = false;
    previous_ = kNoPivot;
  }
  bool empty() const { return items_.empty(); }

  void push(std::uint32_t j) {
    if (!heap_ && items_.size() >= kSorted) {
      std::make_heap(items_.begin(), items_.end());
      heap_ = true;
    }
    if (heap_) {
      items_.push_back(j);
      std::push_heap(items_.begin(), items_.end());
      return;
    }
    // Ascending; an index already waiting is not added again.
    std::size_t i = items_.size();
    while (i > 0 && items_[i - 1] > j) --i;
    if (i > 0 && items_[i - 1] == j) return;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), j);
  }

  // The highest index waiting, or kNoPivot once none is left.
  std::uint32_t pop() {
    while (!items_.empty()) {
      if (heap_) std::pop_heap(items_.begin(), items_.end());
      const std::uint32_t j = items_.back();
      items_.pop_back();
      if (j == previous_) continue;
      previous_ = j;
      return j;
    }
    return kNoPivot;
  }

 private:
  static constexpr std::size_t kSorted = 32;
  std::vector<std::uint32_t> items_;
  bool heap_ = false;
  std::uint32_t previous_ = kNoPivot;
};

// Reduces expressions one at a time, reusing its queue and buffers between them.
class Reducer {
 public:
  explicit Reducer(const std::vector<Pivot>& pivots) : table_(pivotTable(pivots)) {}

  // Reduces expr(item) for every item in order, then calls done(item). The pivots of the
  // expressions a little further on are requested from memory meanwhile: one expression alone
  // waits for them in turn, while the requests for several proceed side by side.
  template <typename Item, typename Expr, typename Done>
  void reduceAll(std::span<Item> items, Expr expr, Done done) {
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i + 2 * kAhead < items.size()) prefetch(expr(items[i + 2 * kAhead]).data());
      if (i + kAhead < items.size())
        for (const Term& t : expr(items[i + kAhead]))
          if (const std::uint32_t j = table_.pivotOf(t.name); j != kNoPivot)
            prefetch(&table_.entries[j]);
      reduce(expr(items[i]));
      done(items[i]);
    }
  }

  // Instead of sweeping every pivot over every expression, each expression visits only the
  // pivots of the names it holds, highest index first, as the sweep from the last pivot down
  // would reach them. An elimination can bring in names of its definition; those with a lower
  // index join the queue, the others were passed already and stay.
  // The intermediate results alternate between two buffers kept for the whole pass; the final
  // one is copied back into the expression's own storage, so a result takes no more memory
  // than it needs and the buffers are allocated only while they grow.
  void reduce(LinExpr& e) {
    queue_.clear();
    for (const Term& t : e)
      if (const std::uint32_t j = table_.pivotOf(t.name); j != kNoPivot) queue_.push(j);
    if (queue_.empty()) return;
    const LinExpr* current = &e;
    std::size_t next = 0;
    for (std::uint32_t j = queue_.pop(); j != kNoPivot; j = queue_.pop()) {
      const PivotTable::Entry& pivot = table_.entries[j];
      const Term* v = findTerm(*current, pivot.name);
      if (v == nullptr) continue;
      const std::span<const Term> d = table_.definition(pivot);
      combineInto(findTerm(d, pivot.name)->coef, v->coef, d, *current, buffers_[next]);
      current = &buffers_[next];
      next ^= 1;
      for (const Term& t : d)
        if (const std::uint32_t k = table_.pivotOf(t.name); k < j) {
          prefetch(&table_.entries[k]);
          queue_.push(k);
        }
    }
    if (current != &e) e.assign(current->begin(), current->end());
  }

 private:
  PivotTable table_;
  PivotQueue queue_;
  LinExpr buffers_[2];
};

}  // namespace

std::vector<LinExpr> applyPivots(const std::vector<Pivot>& pivots, std::vector<LinExpr> exprs) {
  Reducer reducer(pivots);
  reducer.reduceAll(
      std::span<LinExpr>(exprs), [](LinExpr& e) -> LinExpr& { return e; }, [](const LinExpr&) {});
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
  // Each line moves once: equalities and inequalities straight to their places in the result,
  // where they are reduced, definitions to their own list. The result is reserved for every
  // line, so it never grows, and the pages it does not use are never touched; the definitions
  // still needed move in between at the end.
  std::size_t equalityCount = 0;
  std::size_t definitionCount = 0;
  for (const InvLine& line : lines) {
    if (line.typ == InvTyp::Invariant) ++equalityCount;
    if (line.typ == InvTyp::IDefinition) ++definitionCount;
  }
  std::vector<SimpInv> out;
  out.reserve(lines.size());
  out.resize(lines.size() - definitionCount);
  std::vector<LinExpr> definitions;
  definitions.reserve(definitionCount);
  {
    std::size_t equality = 0;
    std::size_t inequality = equalityCount;
    for (InvLine& line : lines) {
      switch (line.typ) {
        case InvTyp::Invariant:
          out[equality++] = {std::move(line.expr), kRelEq};
          break;
        case InvTyp::IDefinition:
          definitions.push_back(std::move(line.expr));
          break;
        case InvTyp::ILEQ:
          out[inequality++] = {std::move(line.expr), kRelLeq};
          break;
      }
    }
    std::vector<InvLine>().swap(lines);  // frees the storage, which "= {}" would keep
  }

  // The dotted names left in the reduced lines, marked while each line is at hand.
  std::vector<std::uint64_t> dotted((dots.size() + 63) / 64, 0);
  for (std::size_t id = 0; id < dots.size(); ++id)
    if (dots[id] > 0) dotted[id / 64] |= std::uint64_t{1} << (id % 64);
  std::vector<std::uint64_t> leftover(dotted.size(), 0);
  const auto isSet = [](const std::vector<std::uint64_t>& bits, NameId id) {
    return (bits[id / 64] >> (id % 64) & 1U) != 0;
  };
  {
    // The table copies the definitions it needs, so the pivots need not outlive it.
    Reducer reducer(choosePivots(dots, definitions));
    reducer.reduceAll(
        std::span<SimpInv>(out), [](SimpInv& line) -> LinExpr& { return line.expr; },
        [&](const SimpInv& line) {
          for (const Term& t : line.expr)
            if (isSet(dotted, t.name)) leftover[t.name / 64] |= std::uint64_t{1} << (t.name % 64);
        });
  }

  std::size_t neededCount = 0;
  for (LinExpr& d : definitions) {
    // An unneeded definition is released while its memory is at hand, rather than at the end.
    if (std::any_of(d.begin(), d.end(), [&](const Term& t) { return isSet(leftover, t.name); }))
      ++neededCount;
    else
      LinExpr().swap(d);
  }
  if (neededCount == 0) return out;
  // Moving the inequalities up onto themselves would empty them, hence the test above.
  const std::size_t reducedCount = out.size();
  out.resize(reducedCount + neededCount);
  std::move_backward(out.begin() + static_cast<std::ptrdiff_t>(equalityCount),
                     out.begin() + static_cast<std::ptrdiff_t>(reducedCount), out.end());
  // Exactly the needed definitions are left non-empty: an empty one holds no name.
  std::size_t at = equalityCount;
  for (LinExpr& d : definitions)
    if (!d.empty()) out[at++] = {std::move(d), kRelEq};
  return out;
}

}  // namespace invelim
