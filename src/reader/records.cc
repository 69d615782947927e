#include "reader/records.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace invelim {

namespace {

// Sorts an expression by id: a few terms by insertion, many by std::sort.
void sortByName(std::span<Term> expr) {
  if (expr.size() > 16) {
    std::sort(expr.begin(), expr.end(), [](const Term& a, const Term& b) { return a.name < b.name; });
    return;
  }
  for (std::size_t i = 1; i < expr.size(); ++i) {
    const Term x = expr[i];
    std::size_t j = i;
    for (; j > 0 && x.name < expr[j - 1].name; --j) expr[j] = expr[j - 1];
    expr[j] = x;
  }
}

// Ends the line whose totals stand in the store from `begin` on, its zero totals removed.
void closeNonZero(ExprStore& store, std::size_t begin, InvTyp typ) {
  std::vector<Term>& all = store.terms();
  all.erase(std::remove_if(all.begin() + static_cast<std::ptrdiff_t>(begin), all.end(),
                           [](const Term& t) { return t.coef == 0; }),
            all.end());
  store.close(static_cast<std::uint8_t>(typ));
}

// A name's first eight bytes as a big-endian number, a short name padded with zero bytes: the
// names' order where these differ.
std::uint64_t prefixOf(const std::string& n) {
  std::uint64_t prefix = 0;
  const std::size_t k = std::min<std::size_t>(n.size(), 8);
  for (std::size_t j = 0; j < k; ++j) prefix |= std::uint64_t{static_cast<unsigned char>(n[j])} << (56 - 8 * j);
  return prefix;
}

// The final id of each provisional id: the rank of its name, the empty name (id 0) first. The
// prefixes are sorted by a radix sort on their bytes, least significant first, a byte that all
// share skipped (small histograms keep small inputs cheap); runs of equal prefix are then sorted
// by whole name.
std::vector<NameId> sortedIds(const std::vector<std::string>& byId) {
  struct Key {
    std::uint64_t prefix;
    std::uint32_t id;
  };
  std::vector<Key> keys(byId.size() - 1);
  for (std::size_t i = 1; i < byId.size(); ++i) keys[i - 1] = Key{prefixOf(byId[i]), static_cast<std::uint32_t>(i)};
  constexpr std::size_t kDigits = 8;
  constexpr std::size_t kBuckets = 256;
  const auto digit = [](std::uint64_t prefix, std::size_t d) { return (prefix >> (8 * d)) & (kBuckets - 1); };
  std::vector<std::size_t> starts(kDigits * kBuckets, 0);
  for (const Key& k : keys)
    for (std::size_t d = 0; d < kDigits; ++d) ++starts[d * kBuckets + digit(k.prefix, d)];
  {
    std::vector<Key> moved(keys.size());
    for (std::size_t d = 0; d < kDigits; ++d) {
      std::size_t* const start = starts.data() + d * kBuckets;
      if (std::count(start, start + kBuckets, keys.size()) == 1) continue;
      std::size_t sum = 0;
      for (std::size_t b = 0; b < kBuckets; ++b) sum += std::exchange(start[b], sum);
      for (const Key& k : keys) moved[start[digit(k.prefix, d)]++] = k;
      keys.swap(moved);
    }
  }
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t j = i + 1;
    while (j < keys.size() && keys[j].prefix == keys[i].prefix) ++j;
    if (j - i > 1) {
      std::sort(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.begin() + static_cast<std::ptrdiff_t>(j),
                [&byId](const Key& a, const Key& b) { return byId[a.id] < byId[b.id]; });
    }
    i = j;
  }
  std::vector<NameId> finalId(byId.size(), 0);
  for (std::size_t i = 0; i < keys.size(); ++i) finalId[keys[i].id] = static_cast<NameId>(i + 1);
  return finalId;
}

// Lines of at most this many terms are summed without the tables by id.
constexpr std::size_t kFewTerms = 16;

}  // namespace

void toInvLine(std::span<const FlatTerm> left, std::span<const FlatTerm> right, InvTyp typ,
               LineScratch& scratch, InvStore& out) {
  if (++scratch.line == 0) {
    // The stamps wrapped around: forget them all.
    std::fill(scratch.seenIn.begin(), scratch.seenIn.end(), 0u);
    scratch.line = 1;
  }
  // The totals are kept where the line goes, at the end of the store's terms.
  ExprStore& store = out.exprs();
  std::vector<Term>& terms = store.terms();
  const std::size_t begin = terms.size();
  if (left.size() + right.size() <= kFewTerms) {
    // A short line is summed by searching the few totals, which stay in cache, instead of
    // the tables by id.
    const auto addFew = [&terms, begin](std::uint32_t name, std::uint32_t coef) {
      for (std::size_t i = begin; i < terms.size(); ++i) {
        Term& total = terms[i];
        if (total.name == name) {
          total.coef = static_cast<Coef>(static_cast<std::uint32_t>(total.coef) + coef);
          return;
        }
      }
      terms.push_back(Term{name, static_cast<Coef>(coef)});
    };
    for (const FlatTerm& t : right) addFew(t.name, static_cast<std::uint32_t>(t.coef));
    for (const FlatTerm& t : left) addFew(t.name, 0u - static_cast<std::uint32_t>(t.coef));
    closeNonZero(store, begin, typ);
    return;
  }
  const auto add = [&](std::uint32_t name, std::uint32_t coef) {
    if (name >= scratch.seenIn.size()) {
      const std::size_t size = std::max<std::size_t>(name + std::size_t{1}, scratch.seenIn.size() * 2);
      scratch.seenIn.resize(size, 0u);
      scratch.at.resize(size, 0u);
    }
    if (scratch.seenIn[name] == scratch.line) {
      Term& total = terms[begin + scratch.at[name]];
      total.coef = static_cast<Coef>(static_cast<std::uint32_t>(total.coef) + coef);
      return;
    }
    scratch.seenIn[name] = scratch.line;
    // A line holds each of at most 2^32 ids once.
    scratch.at[name] = static_cast<std::uint32_t>(terms.size() - begin);
    terms.push_back(Term{name, static_cast<Coef>(coef)});
  };
  for (const FlatTerm& t : right) add(t.name, static_cast<std::uint32_t>(t.coef));
  for (const FlatTerm& t : left) add(t.name, 0u - static_cast<std::uint32_t>(t.coef));
  closeNonZero(store, begin, typ);
}

ParsedInput finishRecords(NameInterner& names, InvStore lines) {
  std::vector<std::string> byId = names.takeNames();
  std::vector<NameId> finalId = sortedIds(byId);
  ExprStore& store = lines.exprs();
  for (Term& t : store.terms()) t.name = finalId[t.name];
  for (std::size_t i = 0; i < store.size(); ++i) sortByName(store.mutableTerms(i));
  ParsedInput result;
  result.names.names.resize(byId.size());
  for (std::size_t i = 0; i < byId.size(); ++i) result.names.names[finalId[i]] = std::move(byId[i]);
  result.lines = std::move(lines);
  return result;
}

ParsedInput buildRecords(NameInterner& names, std::span<const FlatTerm> terms,
                         std::span<const InvRecord> records) {
  InvStore lines;
  lines.exprs().reserve(records.size());
  LineScratch scratch;
  for (const InvRecord& r : records) {
    toInvLine(terms.subspan(r.leftBegin, r.rightBegin - r.leftBegin),
              terms.subspan(r.rightBegin, r.end - r.rightBegin), r.typ, scratch, lines);
  }
  return finishRecords(names, std::move(lines));
}

}  // namespace invelim
