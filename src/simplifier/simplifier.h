// The simplifier's entry: eliminates the dotted quantities through their definitions.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"
#include "simplifier/pivots.h"
#include "simplifier/reducer.h"

namespace invelim {

/// A set of name ids, one bit per id.
class NameSet {
 public:
  /// The empty set of ids below `bound`.
  explicit NameSet(std::size_t bound = 0) : bits_((bound + 63) / 64, 0) {}
  /// Adds `id`, which must be below the bound.
  void insert(NameId id) { bits_[id / 64] |= std::uint64_t{1} << (id % 64); }
  /// Whether `id` is in the set.
  bool contains(NameId id) const {
    return id / 64 < bits_.size() && (bits_[id / 64] >> (id % 64) & 1U) != 0;
  }
  /// A bound above every id the set can hold.
  std::size_t bound() const { return bits_.size() * 64; }

 private:
  std::vector<std::uint64_t> bits_;
};

/// The names whose dot count is above 0.
NameSet dottedNames(const DotCounts& dots);

/// The dotted names held by the reduced equalities and inequalities.
NameSet leftoverVars(const NameSet& dotted, const ExprList& equalities, const ExprList& inequalities);

/// The definitions that hold a name of `leftover`, in order and as read.
ExprList neededDefs(const ExprList& definitions, const NameSet& leftover);

/// The equalities and the needed definitions tagged 0 ("="), then the inequalities tagged 1
/// ("<="), over the stores of the equalities.
ExprList assemble(const ExprList& equalities, const ExprList& needed, const ExprList& inequalities);

/// The reduced equalities, the needed definitions, the reduced inequalities, for ids of `names`.
SimpStore ostrel(const NameTable& names, InvStore lines);

}  // namespace invelim
