// A linear expression held by name id, so that adding a multiple of another expression costs
// the size of that other expression, not of this one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/model.h"

namespace invelim {

/// One expression at a time, held densely by name id; the buffers are kept between expressions.
class Accumulator {
 public:
  /// Starts from e, ascending by name, no name above `top` being met until the next store.
  void load(std::span<const Term> e, NameId top);

  /// Whether `name` is an entry, also one whose coefficient is 0.
  bool holds(NameId name) const { return name < state_.size() && (state_[name] & kPresent) != 0; }

  /// The coefficient of an entry; `name` must be held.
  Coef coef(NameId name) const { return coef_[name]; }

  /// this = a*this + m*d with addScaledInto's entries; costs |d|, and this's size if a != 1.
  void combine(Coef a, Coef m, std::span<const Term> d);

  /// Every coefficient divided by the divisor of them all, as reduceByGcd does it.
  void reduceByGcd();

  /// Writes the entries to out in ascending name order and empties the accumulator.
  void store(LinTerms& out);

 private:
  static constexpr std::uint8_t kPresent = 1;  // an entry of the expression
  static constexpr std::uint8_t kListed = 2;   // in listed_
  static constexpr std::uint8_t kParked = 4;   // in parked_
  static constexpr std::uint8_t kStored = 8;   // written out by store

  void add(NameId name, Coef product);
  template <typename Map>
  void mapListed(Map map);
  std::uint32_t divisor();
  void setLeaf(NameId name, std::uint32_t value);
  void startTree();

  std::vector<Coef> coef_;          // by name id; meaningful for entries only
  std::vector<std::uint8_t> state_;  // by name id
  // Every entry whose coefficient may be other than 0 is listed; a name left out stays listed
  // until the next pass over the list. Entries that a pass finds at 0 are parked instead:
  // scaling and division leave them at 0, so the passes need not visit them again.
  std::vector<NameId> listed_;
  std::vector<NameId> parked_;
  std::vector<NameId> sorted_;  // store's output order
  std::size_t ones_ = 0;  // the number of entries whose coefficient is 1 or -1
  // The divisors of the absolute coefficients over all name ids, as a binary tree of partial
  // divisors: leaf i at tree_[bound + i], node i the divisor of nodes 2i and 2i+1, the root at
  // tree_[1]. Kept up only within an expression that needed it.
  std::vector<std::uint32_t> tree_;
  bool treeOn_ = false;
};

}  // namespace invelim
