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
// names' order where these differ. Arena entries are padded with zero bytes already.
std::uint64_t prefixAt(const NameStore& store, std::size_t at) {
  const std::uint64_t size = store.words[at] >> 32;
  if (size == 0) return 0;
  std::uint64_t w;
  if (size == NameStore::kLongName) std::memcpy(&w, store.longNames[store.words[at + 1]].data(), 8);
  else w = store.words[at + 1];
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  return w;
}

// The word of each entry in name order, the empty name's (word 0) first: an in-place radix sort
// of the prefixes, most significant byte first, over an explicit stack of ranges (at most 256 per
// byte), so that no second copy of the keys is held; a byte that a whole range shares is skipped,
// small ranges are sorted by insertion, and runs of equal prefix by whole name. Word indexes are
// held in `Index`, so that the keys are as small as the arena allows.
template <class Index>
std::vector<Index> sortedEntries(const NameStore& store) {
  const std::size_t n = store.count;
  std::vector<std::uint64_t> prefixes(n);
  std::vector<Index> entries(n);
  for (std::size_t i = 1, at = 1; i < n; ++i) {
    entries[i] = static_cast<Index>(at);
    prefixes[i] = prefixAt(store, at);
    at += NameStore::entryWords(store.words.data(), at);
  }
  const auto nameAt = [&store](Index at) { return NameStore::entry(store.words.data(), store.longNames, at); };
  const auto before = [&](std::uint64_t prefix, Index entry, std::size_t i) {
    return prefix != prefixes[i] ? prefix < prefixes[i] : nameAt(entry) < nameAt(entries[i]);
  };
  constexpr std::size_t kSmall = 24;
  constexpr std::size_t kBuckets = 256;
  struct Range {
    std::size_t begin, end;
    unsigned shift;
  };
  std::vector<Range> stack{{0, n, 56}};
  std::vector<std::size_t> next(kBuckets), ends(kBuckets);
  while (!stack.empty()) {
    const Range r = stack.back();
    stack.pop_back();
    if (r.end - r.begin <= kSmall) {
      for (std::size_t i = r.begin + 1; i < r.end; ++i) {
        const std::uint64_t prefix = prefixes[i];
        const Index entry = entries[i];
        std::size_t j = i;
        for (; j > r.begin && before(prefix, entry, j - 1); --j) {
          prefixes[j] = prefixes[j - 1];
          entries[j] = entries[j - 1];
        }
        prefixes[j] = prefix;
        entries[j] = entry;
      }
      continue;
    }
    // Skip the bytes that the whole range shares.
    unsigned shift = r.shift;
    const std::uint64_t first = prefixes[r.begin];
    std::uint64_t differ = 0;
    for (std::size_t i = r.begin; i < r.end; ++i) differ |= prefixes[i] ^ first;
    if (differ == 0) {
      std::sort(entries.begin() + static_cast<std::ptrdiff_t>(r.begin),
                entries.begin() + static_cast<std::ptrdiff_t>(r.end),
                [&nameAt](Index a, Index b) { return nameAt(a) < nameAt(b); });
      continue;
    }
    while (((differ >> shift) & (kBuckets - 1)) == 0) shift -= 8;
    const auto digit = [shift](std::uint64_t prefix) { return (prefix >> shift) & (kBuckets - 1); };
    std::fill(ends.begin(), ends.end(), 0);
    for (std::size_t i = r.begin; i < r.end; ++i) ++ends[digit(prefixes[i])];
    std::size_t sum = r.begin;
    for (std::size_t b = 0; b < kBuckets; ++b) {
      next[b] = sum;
      sum += ends[b];
      ends[b] = sum;
    }
    for (std::size_t b = 0; b < kBuckets; ++b) {
      while (next[b] < ends[b]) {
        std::uint64_t prefix = prefixes[next[b]];
        Index entry = entries[next[b]];
        // Follow the cycle of displaced keys until one belongs here.
        for (std::size_t d = digit(prefix); d != b; d = digit(prefix)) {
          std::swap(prefix, prefixes[next[d]]);
          std::swap(entry, entries[next[d]]);
          ++next[d];
        }
        prefixes[next[b]] = prefix;
        entries[next[b]] = entry;
        ++next[b];
      }
    }
    std::size_t begin = r.begin;
    for (std::size_t b = 0; b < kBuckets; ++b) {
      if (ends[b] - begin > 1) stack.push_back({begin, ends[b], shift == 0 ? 0 : shift - 8});
      begin = ends[b];
    }
  }
  return entries;
}

// The name table of the store, which is emptied; `finalId` gets the final id of each provisional id.
template <class Index>
NameTable sortedTable(NameStore& store, std::vector<NameId>& finalId) {
  NameTable table;
  {
    const std::vector<Index> at = sortedEntries<Index>(store);
    finalId.assign(store.count, 0);
    table.reserve(at.size());
    // The entries lie in order of first occurrence: each is asked for a few names ahead.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 1; i < at.size(); ++i) {
      if (i + kAhead < at.size()) __builtin_prefetch(store.words.data() + at[i + kAhead]);
      finalId[static_cast<std::uint32_t>(store.words[at[i]])] = static_cast<NameId>(i);
      table.push_back(NameStore::entry(store.words.data(), store.longNames, at[i]));
    }
  }
  store = NameStore{};
  return table;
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
  ParsedInput result;
  std::vector<NameId> finalId;
  {
    NameStore store = names.takeStore();
    result.names = store.words.size() <= std::numeric_limits<std::uint32_t>::max()
                       ? sortedTable<std::uint32_t>(store, finalId)
                       : sortedTable<std::uint64_t>(store, finalId);
  }
  ExprStore& exprs = lines.exprs();
  for (Term& t : exprs.terms()) t.name = finalId[t.name];
  for (std::size_t i = 0; i < exprs.size(); ++i) sortByName(exprs.mutableTerms(i));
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
