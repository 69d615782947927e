#include "reader/records.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace invelim {

namespace {

// Sorts an expression by id: a few terms by insertion, many by std::sort.
void sortByName(LinExpr& expr) {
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

// The totals that are not zero, in a vector of their exact size.
LinExpr nonZero(const std::vector<Term>& terms) {
  LinExpr expr;
  expr.reserve(static_cast<std::size_t>(
      std::count_if(terms.begin(), terms.end(), [](const Term& t) { return t.coef != 0; })));
  for (const Term& t : terms)
    if (t.coef != 0) expr.push_back(t);
  return expr;
}

// A name's first eight bytes as a big-endian number, a short name padded with zero bytes: the
// names' order where these differ. Arena entries are padded with zero bytes already.
std::uint64_t prefixAt(const NameStore& store, std::size_t at) {
  const std::uint64_t size = store.words[at] >> 32;
  if (size == 0) return 0;
  std::uint64_t w;
  if (size == NameTable::kLongName) std::memcpy(&w, store.longNames[store.words[at + 1]].data(), 8);
  else w = store.words[at + 1];
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  return w;
}

// The word of each entry in name order, the empty name's (word 0) first: a radix sort of the
// prefixes on their bytes, least significant first, a byte that all share skipped (small
// histograms keep small inputs cheap); runs of equal prefix are then sorted by whole name. Word
// indexes are held in `Index`, so that the key arrays are as small as the arena allows.
template <class Index>
std::vector<Index> sortedEntries(const NameStore& store) {
  const std::size_t n = store.count;
  std::vector<std::uint64_t> prefixes(n);
  std::vector<Index> entries(n);
  entries[0] = 0;
  prefixes[0] = 0;
  for (std::size_t i = 1, at = 1; i < n; ++i) {
    entries[i] = static_cast<Index>(at);
    prefixes[i] = prefixAt(store, at);
    const std::uint64_t size = store.words[at] >> 32;
    at += size == NameTable::kLongName ? 2 : 1 + (size + 7) / 8;
  }
  constexpr std::size_t kDigits = 8;
  constexpr std::size_t kBuckets = 256;
  const auto digit = [](std::uint64_t prefix, std::size_t d) { return (prefix >> (8 * d)) & (kBuckets - 1); };
  std::vector<std::size_t> starts(kDigits * kBuckets, 0);
  for (const std::uint64_t p : prefixes)
    for (std::size_t d = 0; d < kDigits; ++d) ++starts[d * kBuckets + digit(p, d)];
  {
    std::vector<std::uint64_t> movedPrefixes(n);
    std::vector<Index> movedEntries(n);
    for (std::size_t d = 0; d < kDigits; ++d) {
      std::size_t* const start = starts.data() + d * kBuckets;
      if (std::count(start, start + kBuckets, n) == 1) continue;
      std::size_t sum = 0;
      for (std::size_t b = 0; b < kBuckets; ++b) sum += std::exchange(start[b], sum);
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t to = start[digit(prefixes[i], d)]++;
        movedPrefixes[to] = prefixes[i];
        movedEntries[to] = entries[i];
      }
      prefixes.swap(movedPrefixes);
      entries.swap(movedEntries);
    }
  }
  const auto nameAt = [&store](Index at) { return NameTable::entry(store.words.data(), store.longNames, at); };
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && prefixes[j] == prefixes[i]) ++j;
    if (j - i > 1) {
      std::sort(entries.begin() + static_cast<std::ptrdiff_t>(i), entries.begin() + static_cast<std::ptrdiff_t>(j),
                [&nameAt](Index a, Index b) { return nameAt(a) < nameAt(b); });
    }
    i = j;
  }
  return entries;
}

// The name table of the store, its bytes moved, not copied; `finalId` gets the final id of each
// provisional id.
template <class Index>
NameTable sortedTable(NameStore& store, std::vector<NameId>& finalId) {
  const std::vector<Index> entries = sortedEntries<Index>(store);
  std::vector<std::uint64_t> at(entries.begin(), entries.end());
  finalId.assign(store.count, 0);
  for (std::size_t i = 1; i < at.size(); ++i)
    finalId[static_cast<std::uint32_t>(store.words[at[i]])] = static_cast<NameId>(i);
  return NameTable(std::move(store.words), std::move(store.longNames), std::move(at));
}

// Lines of at most this many terms are summed without the tables by id.
constexpr std::size_t kFewTerms = 16;

}  // namespace

InvLine toInvLine(std::span<const FlatTerm> left, std::span<const FlatTerm> right, InvTyp typ,
                  LineScratch& scratch) {
  if (++scratch.line == 0) {
    // The stamps wrapped around: forget them all.
    std::fill(scratch.seenIn.begin(), scratch.seenIn.end(), 0u);
    scratch.line = 1;
  }
  std::vector<Term>& terms = scratch.terms;
  terms.clear();
  if (left.size() + right.size() <= kFewTerms) {
    // A short line is summed by searching the few totals, which stay in cache, instead of
    // the tables by id.
    const auto addFew = [&terms](std::uint32_t name, std::uint32_t coef) {
      for (Term& total : terms) {
        if (total.name == name) {
          total.coef = static_cast<Coef>(static_cast<std::uint32_t>(total.coef) + coef);
          return;
        }
      }
      terms.push_back(Term{name, static_cast<Coef>(coef)});
    };
    for (const FlatTerm& t : right) addFew(t.name, static_cast<std::uint32_t>(t.coef));
    for (const FlatTerm& t : left) addFew(t.name, 0u - static_cast<std::uint32_t>(t.coef));
    return InvLine{nonZero(terms), typ};
  }
  const auto add = [&](std::uint32_t name, std::uint32_t coef) {
    if (name >= scratch.seenIn.size()) {
      const std::size_t size = std::max<std::size_t>(name + std::size_t{1}, scratch.seenIn.size() * 2);
      scratch.seenIn.resize(size, 0u);
      scratch.at.resize(size, 0u);
    }
    if (scratch.seenIn[name] == scratch.line) {
      Term& total = terms[scratch.at[name]];
      total.coef = static_cast<Coef>(static_cast<std::uint32_t>(total.coef) + coef);
      return;
    }
    scratch.seenIn[name] = scratch.line;
    scratch.at[name] = static_cast<std::uint32_t>(terms.size());
    terms.push_back(Term{name, static_cast<Coef>(coef)});
  };
  for (const FlatTerm& t : right) add(t.name, static_cast<std::uint32_t>(t.coef));
  for (const FlatTerm& t : left) add(t.name, 0u - static_cast<std::uint32_t>(t.coef));
  return InvLine{nonZero(terms), typ};
}

ParsedInput finishRecords(NameInterner& names, std::vector<InvLine> lines) {
  ParsedInput result;
  std::vector<NameId> finalId;
  {
    NameStore store = names.takeStore();
    result.names = store.words.size() <= std::numeric_limits<std::uint32_t>::max()
                       ? sortedTable<std::uint32_t>(store, finalId)
                       : sortedTable<std::uint64_t>(store, finalId);
  }
  for (InvLine& line : lines) {
    for (Term& t : line.expr) t.name = finalId[t.name];
    sortByName(line.expr);
  }
  result.lines = std::move(lines);
  return result;
}

ParsedInput buildRecords(NameInterner& names, std::span<const FlatTerm> terms,
                         std::span<const InvRecord> records) {
  std::vector<InvLine> lines;
  lines.reserve(records.size());
  LineScratch scratch;
  for (const InvRecord& r : records) {
    lines.push_back(toInvLine(terms.subspan(r.leftBegin, r.rightBegin - r.leftBegin),
                              terms.subspan(r.rightBegin, r.end - r.rightBegin), r.typ, scratch));
  }
  return finishRecords(names, std::move(lines));
}

}  // namespace invelim
