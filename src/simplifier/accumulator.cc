#include "simplifier/accumulator.h"

#include <algorithm>

#include "simplifier/wrap.h"

namespace invelim {

// What an elimination costs here, for a target reached through many pivots:
// - combine with a = 1 visits the definition's terms only: O(|d|), and O(|d| log N) while the
//   tree is kept (N the number of name ids).
// - combine with a != 1 scales every listed entry: the size of the target, as scaling must be.
// - reduceByGcd finds the divisor in O(1) when an entry is 1 or -1 (the divisor is then 1), by
//   a scan of a short list, or else from the tree's root, which from then on is kept up in
//   O(log N) per changed entry; the first use of the tree costs O(listed log N) once.
// - A division by g >= 2 visits the listed entries. Each one that is not 0 loses at least one
//   bit of its absolute value, of which it has at most 32 from the moment it was last set by an
//   addition; entries that are left out or at 0 leave the list on the first pass that meets
//   them. So all divisions of one expression together cost O(32 * the number of additions and
//   scaled entries), each times log N for the tree.
// - store sorts the k entries once, O(k log k), or reads them off all N ids when k >= N/16.
// Altogether one expression costs O((its size + the sizes of the definitions applied) log N)
// at worst, and O(that size) without the tree, plus the scalings of the targets.

namespace {

constexpr std::size_t kScan = 64;  // lists up to this long are scanned for their divisor
constexpr std::size_t kDenseStore = 16;  // store reads all ids when 1 in 16 is an entry

bool isUnit(Coef x) { return x == 1 || x == -1; }

}  // namespace

void Accumulator::load(std::span<const Term> e, NameId top) {
  if (top >= state_.size()) {
    // Doubled, so that a pass whose expressions reach ever higher ids grows O(log N) times.
    const std::size_t bound = std::max(std::size_t{top} + 1, 2 * state_.size());
    coef_.resize(bound);
    state_.resize(bound, 0);
  }
  for (const Term& t : e) {
    state_[t.name] = kPresent | kListed;
    coef_[t.name] = t.coef;
    if (isUnit(t.coef)) ++ones_;
    listed_.push_back(t.name);
  }
}

void Accumulator::add(NameId name, Coef product) {
  std::uint8_t& s = state_[name];
  Coef to = product;
  if ((s & kPresent) != 0) {
    const Coef from = coef_[name];
    to = wrapAdd(from, product);
    if (isUnit(from)) --ones_;
    if (to == 0) {
      s = static_cast<std::uint8_t>(s & ~kPresent);
      if (treeOn_) setLeaf(name, 0);
      return;
    }
  } else {
    s |= kPresent;
  }
  coef_[name] = to;
  if (isUnit(to)) ++ones_;
  if ((s & kListed) == 0) {
    s |= kListed;
    listed_.push_back(name);
  }
  if (treeOn_) setLeaf(name, absValue(to));
}

template <typename Map>
void Accumulator::mapListed(Map map) {
  std::size_t kept = 0;
  for (const NameId name : listed_) {
    std::uint8_t& s = state_[name];
    if ((s & kPresent) == 0) {
      s = static_cast<std::uint8_t>(s & ~kListed);
      continue;
    }
    const Coef from = coef_[name];
    if (from == 0) {
      s = static_cast<std::uint8_t>(s & ~kListed);
      if ((s & kParked) == 0) {
        s |= kParked;
        parked_.push_back(name);
      }
      continue;
    }
    const Coef to = map(from);
    coef_[name] = to;
    if (isUnit(from)) --ones_;
    if (isUnit(to)) ++ones_;
    if (treeOn_) setLeaf(name, absValue(to));
    listed_[kept++] = name;
  }
  listed_.resize(kept);
}

void Accumulator::combine(Coef a, Coef m, std::span<const Term> d) {
  if (a != 1) mapListed([a](Coef x) { return wrapMul(a, x); });
  for (const Term& t : d) add(t.name, wrapMul(m, t.coef));
}

std::uint32_t Accumulator::divisor() {
  if (ones_ > 0) return 1;
  if (!treeOn_) {
    if (listed_.size() <= kScan) {
      std::uint32_t g = 0;
      for (const NameId name : listed_)
        if ((state_[name] & kPresent) != 0) g = gcd(absValue(coef_[name]), g);
      return g;
    }
    startTree();
  }
  return tree_[1];
}

void Accumulator::reduceByGcd() {
  const std::uint32_t g = divisor();
  if (g <= 1) return;
  mapListed([g](Coef x) { return divideExact(x, g); });
}

void Accumulator::startTree() {
  // All zero between expressions; laid out anew only when the arrays grew.
  if (tree_.size() != 2 * state_.size()) tree_.assign(2 * state_.size(), 0);
  treeOn_ = true;
  for (const NameId name : listed_)
    if ((state_[name] & kPresent) != 0) setLeaf(name, absValue(coef_[name]));
}

void Accumulator::setLeaf(NameId name, std::uint32_t value) {
  std::size_t i = state_.size() + name;
  if (tree_[i] == value) return;
  tree_[i] = value;
  // A node that keeps its value leaves its ancestors as they are.
  for (i /= 2; i > 0; i /= 2) {
    const std::uint32_t g = gcd(tree_[2 * i], tree_[2 * i + 1]);
    if (tree_[i] == g) return;
    tree_[i] = g;
  }
}

void Accumulator::store(LinTerms& out) {
  sorted_.clear();
  for (const auto* list : {&listed_, &parked_})
    for (const NameId name : *list)
      if ((state_[name] & (kPresent | kStored)) == kPresent) {
        state_[name] |= kStored;
        sorted_.push_back(name);
      }
  if (sorted_.size() * kDenseStore >= state_.size()) {
    // Most ids are entries: reading them off in id order is cheaper than sorting them.
    sorted_.clear();
    for (std::size_t name = 0; name < state_.size(); ++name)
      if ((state_[name] & kPresent) != 0) sorted_.push_back(static_cast<NameId>(name));
  } else {
    std::sort(sorted_.begin(), sorted_.end());
  }
  out.resize(sorted_.size());
  for (std::size_t i = 0; i < sorted_.size(); ++i) out[i] = {sorted_[i], coef_[sorted_[i]]};

  for (const auto* list : {&listed_, &parked_})
    for (const NameId name : *list) {
      state_[name] = 0;
      // Every leaf that is not 0 belongs to a listed name, and the nodes set to 0 so far are
      // always closed upwards: a walk may stop at the first node that is 0 already.
      if (treeOn_)
        for (std::size_t i = state_.size() + name; i > 0 && tree_[i] != 0; i /= 2) tree_[i] = 0;
    }
  listed_.clear();
  parked_.clear();
  ones_ = 0;
  treeOn_ = false;
}

}  // namespace invelim
