#include "simplifier/reducer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "simplifier/accumulator.h"
#include "simplifier/linexpr.h"
#include "simplifier/prefetch.h"
#include "simplifier/wrap.h"

namespace invelim {

PivotTable::PivotTable(const std::vector<Pivot>& pivots) {
  NameId top = 0;
  for (const Pivot& p : pivots) top = std::max(top, p.name);
  const std::size_t names = pivots.empty() ? 0 : std::size_t{top} + 1;
  byName_.assign(names, kNone);
  isPivot_.assign((names + 63) / 64, 0);
  for (std::size_t j = 0; j < pivots.size(); ++j) {
    const NameId name = pivots[j].name;
    byName_[name] = static_cast<std::uint32_t>(j);
    isPivot_[name / 64] |= std::uint64_t{1} << (name % 64);
  }

  // Pivots that share a long definition share its copy: group them by definition.
  std::vector<std::pair<const Term*, std::uint32_t>> order;
  for (std::size_t j = 0; j < pivots.size(); ++j)
    if (pivots[j].definition.size() > Entry::kInline)
      order.emplace_back(pivots[j].definition.data(), static_cast<std::uint32_t>(j));
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return std::less<const Term*>()(a.first, b.first) ||
           (a.first == b.first && a.second < b.second);
  });
  // Each entry written once: a table of many pivots is mostly the cost of its pages.
  entries_.reserve(pivots.size());
  for (const Pivot& p : pivots) {
    const LinExpr d = p.definition;
    top_ = std::max(top_, d.back().name);
    // Ids are 32 bits and each at most once, so a definition has fewer than 2^32 terms.
    const auto size = static_cast<std::uint32_t>(d.size());
    Entry& entry = entries_.emplace_back(Entry{p.name, size, 0, {}});
    if (d.size() <= Entry::kInline) std::copy(d.begin(), d.end(), entry.inlined);
  }
  const Term* copied = nullptr;
  std::size_t begin = 0;
  for (const auto& [definition, j] : order) {
    if (definition != copied) {
      copied = definition;
      begin = shared_.size();
      shared_.insert(shared_.end(), definition, definition + entries_[j].size);
    }
    entries_[j].begin = begin;
  }
}

namespace {

constexpr std::uint32_t kNoPivot = PivotTable::kNone;

// The pivot indices an expression still has to visit, each once, taken highest first. Few
// pivots wait at a time, so they are kept sorted in a plain array, O(32) a push; a longer queue
// moves to a bit set over all pivot indices with a summary bit per word on each level above,
// where a push and a pop cost one word per level, O(log64 P) for P pivots.
class PivotQueue {
 public:
  explicit PivotQueue(std::size_t pivots) : pivots_(pivots) {}

  // Only called once the queue was emptied by pop.
  void clear() {
    items_.clear();
    wide_ = false;
  }
  bool empty() const { return !wide_ && items_.empty(); }

  void push(std::uint32_t j) {
    if (wide_) return set(j);
    // Ascending; an index already waiting is not added again.
    std::size_t i = items_.size();
    while (i > 0 && items_[i - 1] > j) --i;
    if (i > 0 && items_[i - 1] == j) return;
    if (items_.size() < kSorted) {
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), j);
      return;
    }
    wide_ = true;
    if (levels_.empty()) layOut();
    for (const std::uint32_t k : items_) set(k);
    items_.clear();
    set(j);
  }

  // The highest index waiting, or kNoPivot once none is left.
  std::uint32_t pop() {
    if (!wide_) {
      if (items_.empty()) return kNoPivot;
      const std::uint32_t j = items_.back();
      items_.pop_back();
      return j;
    }
    if (levels_.back()[0] == 0) return kNoPivot;
    std::size_t j = 0;
    for (std::size_t l = levels_.size(); l-- > 0;) j = j * 64 + highestBit(levels_[l][j]);
    // Cleared upwards while a word becomes 0.
    for (std::size_t l = 0, i = j; l < levels_.size(); ++l, i /= 64) {
      levels_[l][i / 64] &= ~(std::uint64_t{1} << (i % 64));
      if (levels_[l][i / 64] != 0) break;
    }
    return static_cast<std::uint32_t>(j);
  }

 private:
  static constexpr std::size_t kSorted = 32;

  static std::size_t highestBit(std::uint64_t w) {
    return static_cast<std::size_t>(std::bit_width(w)) - 1;
  }

  void layOut() {
    std::size_t bits = std::max<std::size_t>(pivots_, 1);
    do {
      bits = (bits + 63) / 64;
      levels_.emplace_back(bits, 0);
    } while (bits > 1);
  }

  void set(std::size_t j) {
    // Set upwards while a word was 0.
    for (std::size_t l = 0, i = j; l < levels_.size(); ++l, i /= 64) {
      const std::uint64_t was = levels_[l][i / 64];
      levels_[l][i / 64] = was | std::uint64_t{1} << (i % 64);
      if (was != 0) break;
    }
  }

  std::size_t pivots_;
  std::vector<std::uint32_t> items_;
  bool wide_ = false;
  std::vector<std::vector<std::uint64_t>> levels_;  // level 0 one bit per pivot; the last one word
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

// Walks a list one expression at a time.
class Cursor {
 public:
  explicit Cursor(const ExprList& list) : list_(list) {}
  bool done() const { return run_ >= list_.runs().size(); }
  LinExpr expr() const {
    const ExprRun& r = list_.runs()[run_];
    return list_.at(r.store, r.first + k_);
  }
  void next() {
    if (done()) return;
    if (++k_ == list_.runs()[run_].count) {
      ++run_;
      k_ = 0;
    }
  }

 private:
  const ExprList& list_;
  std::size_t run_ = 0;
  std::uint64_t k_ = 0;
};

// Reduces expressions one at a time, reusing its queue and buffers between them.
class Reducer {
 public:
  explicit Reducer(const PivotTable& table) : table_(table), queue_(table.size()) {}

  // Reduces every expression in order. The pivots of the expressions a little further on are
  // requested from memory meanwhile: one expression alone waits for them in turn, while the
  // requests for several proceed side by side.
  ExprList reduceAll(const ExprList& exprs, ExprStore& results) {
    constexpr std::size_t kAhead = 8;
    ExprList out(exprs.store(0), &results);
    // A run per expression at most; reserved, the list is not copied as it grows.
    out.reserveRuns(exprs.size());
    Cursor ahead(exprs);
    for (std::size_t i = 0; i < kAhead; ++i) ahead.next();
    exprs.forEachAt([&](LinExpr e, std::uint8_t store, std::uint64_t i) {
      if (!ahead.done()) {
        for (const Term& t : ahead.expr())
          if (const std::uint32_t j = table_.pivotOf(t.name); j != kNoPivot) prefetch(&table_[j]);
        ahead.next();
      }
      if (reduce(e, results))
        out.add(1, results.size() - 1);
      else
        out.add(store, i);
    });
    return out;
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
  // pass; only the final one is appended to the results, so the buffers are allocated only
  // while they grow.
  // Returns whether the expression changed, its result then appended to `results`.
  bool reduce(LinExpr e, ExprStore& results) {
    queue_.clear();
    for (const Term& t : e)
      if (const std::uint32_t j = table_.pivotOf(t.name); j != kNoPivot) queue_.push(j);
    if (queue_.empty()) return false;
    LinExpr current = e;
    bool changed = false;
    std::size_t next = 0;
    bool accumulated = false;
    for (std::uint32_t j = queue_.pop(); j != kNoPivot; j = queue_.pop()) {
      const PivotTable::Entry& pivot = table_[j];
      Coef v = 0;
      if (accumulated) {
        if (!accumulator_.holds(pivot.name)) continue;
        v = accumulator_.coef(pivot.name);
      } else {
        const Term* t = findTerm(current, pivot.name);
        if (t == nullptr) continue;
        v = t->coef;
      }
      const std::span<const Term> d = table_.definition(pivot);
      const Combination k = combination(findTerm(d, pivot.name)->coef, v);
      changed = true;
      if (!accumulated && current.size() > kMerged) {
        accumulator_.load(current, std::max(table_.top(), current.back().name));
        accumulated = true;
      }
      if (accumulated) {
        accumulator_.combine(k.a, k.m, d);
        if (k.divide) accumulator_.reduceByGcd();
      } else {
        LinTerms& out = buffers_[next];
        addScaledInto(k.a, current, k.m, d, out);
        if (k.divide) out = reduceByGcd(std::move(out));
        current = out;
        next ^= 1;
      }
      for (const Term& t : d)
        if (const std::uint32_t i = table_.pivotOf(t.name); i < j) {
          prefetch(&table_[i]);
          queue_.push(i);
        }
    }
    if (!changed) return false;
    if (accumulated) {
      accumulator_.store(buffers_[next]);
      current = buffers_[next];
    }
    results.push(current, 0);
    return true;
  }

  const PivotTable& table_;
  PivotQueue queue_;
  LinTerms buffers_[2];
  Accumulator accumulator_;
};

}  // namespace

ExprList applyPivots(const PivotTable& pivots, const ExprList& exprs, ExprStore& results) {
  return Reducer(pivots).reduceAll(exprs, results);
}

}  // namespace invelim
