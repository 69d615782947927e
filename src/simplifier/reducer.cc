#include "simplifier/reducer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <utility>

#include "simplifier/accumulator.h"
#include "simplifier/linexpr.h"
#include "simplifier/wrap.h"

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

// How a target holding the pivot's name with the coefficient v meets a definition holding it
// with c: a*target + m*definition, divided by the greatest common divisor when `divide`.
struct Combination {
  Coef a;
  Coef m;
  bool divide;
};

Combination combination(Coef c, Coef v) {
  if (v == c) return {1, -1, false};
  if (v == wrapNeg(c)) return {1, 1, false};
  // For c = -2147483648 the absolute value wraps to -2147483648 again, like every product here.
  return {c < 0 ? wrapNeg(c) : c, c > 0 ? wrapNeg(v) : v, true};
}

// Reduces expressions one at a time, reusing its queue and buffers between them.
class Reducer {
 public:
  explicit Reducer(const std::vector<Pivot>& pivots) : table_(pivotTable(pivots)) {
    for (const Pivot& p : pivots) top_ = std::max(top_, p.definition->back().name);
  }

  // Reduces every expression in order. The pivots of the expressions a little further on are
  // requested from memory meanwhile: one expression alone waits for them in turn, while the
  // requests for several proceed side by side.
  void reduceAll(std::span<LinExpr> exprs) {
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < exprs.size(); ++i) {
      if (i + 2 * kAhead < exprs.size()) prefetch(exprs[i + 2 * kAhead].data());
      if (i + kAhead < exprs.size())
        for (const Term& t : exprs[i + kAhead])
          if (const std::uint32_t j = table_.pivotOf(t.name); j != kNoPivot)
            prefetch(&table_.entries[j]);
      reduce(exprs[i]);
    }
  }

 private:
  // Targets longer than this are reduced in the accumulator, where an elimination costs the
  // size of the definition; shorter ones are merged with it, which is faster while they are.
  static constexpr std::size_t kMerged = 48;

  // Instead of sweeping every pivot over every expression, each expression visits only the
  // pivots of the names it holds, highest index first, as the sweep from the last pivot down
  // would reach them. An elimination can bring in names of its definition; those with a lower
  // index join the queue, the others were passed already and stay.
  // A short target's intermediate results alternate between two buffers kept for the whole
  // pass; the final one is copied back into the expression's own storage, so a result takes no
  // more memory than it needs and the buffers are allocated only while they grow.
  void reduce(LinExpr& e) {
    queue_.clear();
    for (const Term& t : e)
      if (const std::uint32_t j = table_.pivotOf(t.name); j != kNoPivot) queue_.push(j);
    if (queue_.empty()) return;
    const LinExpr* current = &e;
    std::size_t next = 0;
    bool accumulated = false;
    for (std::uint32_t j = queue_.pop(); j != kNoPivot; j = queue_.pop()) {
      const PivotTable::Entry& pivot = table_.entries[j];
      Coef v = 0;
      if (accumulated) {
        if (!accumulator_.holds(pivot.name)) continue;
        v = accumulator_.coef(pivot.name);
      } else {
        const Term* t = findTerm(*current, pivot.name);
        if (t == nullptr) continue;
        v = t->coef;
      }
      const std::span<const Term> d = table_.definition(pivot);
      const Combination k = combination(findTerm(d, pivot.name)->coef, v);
      if (!accumulated && current->size() > kMerged) {
        accumulator_.load(*current, std::max(top_, current->back().name));
        accumulated = true;
      }
      if (accumulated) {
        accumulator_.combine(k.a, k.m, d);
        if (k.divide) accumulator_.reduceByGcd();
      } else {
        LinExpr& out = buffers_[next];
        addScaledInto(k.a, *current, k.m, d, out);
        if (k.divide) out = reduceByGcd(std::move(out));
        current = &out;
        next ^= 1;
      }
      for (const Term& t : d)
        if (const std::uint32_t i = table_.pivotOf(t.name); i < j) {
          prefetch(&table_.entries[i]);
          queue_.push(i);
        }
    }
    if (accumulated)
      accumulator_.store(e);
    else if (current != &e)
      e.assign(current->begin(), current->end());
  }

  PivotTable table_;
  PivotQueue queue_;
  LinExpr buffers_[2];
  Accumulator accumulator_;
  NameId top_ = 0;  // the highest name id of a definition
};

}  // namespace

std::vector<LinExpr> applyPivots(const std::vector<Pivot>& pivots, std::vector<LinExpr> exprs) {
  Reducer(pivots).reduceAll(exprs);
  return exprs;
}

}  // namespace invelim
