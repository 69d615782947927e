// Eliminating the pivots from expressions, each expression visiting only the pivots it meets.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/model.h"
#include "simplifier/pivots.h"

namespace invelim {

/// The pivots laid out for elimination, a cache line each, their definitions copied.
class PivotTable {
 public:
  /// One pivot: its name and its definition's terms, inline or in the shared array.
  struct alignas(64) Entry {
    static constexpr std::size_t kInline = 6;
    NameId name;
    std::uint32_t size;     ///< the number of the definition's terms
    std::size_t begin;      ///< a long definition's terms: shared_[begin, begin + size)
    Term inlined[kInline];  ///< a short definition's terms
  };

  /// Lays out the pivots, in the order of choosePivots.
  explicit PivotTable(const std::vector<Pivot>& pivots);

  /// The number of pivots.
  std::size_t size() const { return entries_.size(); }

  /// The pivot index of a name id, or kNone when it is no pivot.
  std::uint32_t pivotOf(NameId name) const {
    // The bit set is small enough to stay in cache, and most names are no pivot.
    if (name >= byName_.size() || (isPivot_[name / 64] >> (name % 64) & 1U) == 0) return kNone;
    return byName_[name];
  }

  /// The pivot of an index.
  const Entry& operator[](std::uint32_t j) const { return entries_[j]; }

  /// A pivot's definition.
  std::span<const Term> definition(const Entry& entry) const {
    if (entry.size <= Entry::kInline) return {entry.inlined, entry.size};
    return {shared_.data() + entry.begin, entry.size};
  }

  /// The highest name id of any definition.
  NameId top() const { return top_; }

  /// What pivotOf gives for a name that is no pivot.
  static constexpr std::uint32_t kNone = UINT32_MAX;

 private:
  std::vector<Entry> entries_;          // by pivot index
  std::vector<Term> shared_;
  std::vector<std::uint32_t> byName_;   // the pivot index of a name id, or kNone
  std::vector<std::uint64_t> isPivot_;  // one bit per name id below byName_.size()
  NameId top_ = 0;
};

/// Every expression with the pivots eliminated once each, the last pivot of the list first: an
/// expression that no pivot changes as it was, a changed one appended to `results`.
ExprList applyPivots(const PivotTable& pivots, const ExprList& exprs, ExprStore& results);

}  // namespace invelim
