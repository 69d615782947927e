// Record building: names interned while parsing, and the InvLine of each invariant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace invelim {

/// One parsed summand in the flat term buffer: provisional name id and coefficient.
struct FlatTerm {
  std::uint32_t name;
  Coef coef;
};

/// One parsed invariant: its kind and its sides as ranges [leftBegin, rightBegin) and
/// [rightBegin, end) of the flat term buffer.
struct InvRecord {
  InvTyp typ;
  std::size_t leftBegin;
  std::size_t rightBegin;
  std::size_t end;
};

/// Provisional ids for the names of one input, in order of first occurrence; id 0 is the
/// empty name. Names are copied into one arena, so that a lookup touches only its slot and the
/// name's entry there.
class NameInterner {
 public:
  NameInterner();
  /// The hash of a name, as `intern`, `prefetchSlot` and `prefetchEntry` take it.
  static std::uint64_t hashOf(std::string_view name) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15u;
    const char* d = name.data();
    const std::size_t n = name.size();
    std::uint64_t h = n * kMul;
    if (n >= 8) {
      std::size_t i = 0;
      for (; i + 8 < n; i += 8) h = mix(h, load64(d + i));
      h = mix(h, load64(d + n - 8));  // the last eight bytes, overlapping the previous word
    } else if (n >= 4) {
      h = mix(h, (std::uint64_t{load32(d)} << 32) | load32(d + n - 4));
    } else if (n > 0) {
      const auto b = [d](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(d[i])}; };
      h = mix(h, (b(0) << 16) | (b(n / 2) << 8) | b(n - 1));
    }
    h ^= h >> 32;
    return h * kMul ^ (h >> 29);
  }
  /// Asks the memory for the slot where a lookup of hash `h` begins.
  void prefetchSlot(std::uint64_t h) const { __builtin_prefetch(slots_.data() + (h & mask_)); }
  /// Asks the memory for the entry that the slot of hash `h` refers to, if it holds one.
  void prefetchEntry(std::uint64_t h) const {
    const std::uint64_t slot = slots_[h & mask_];
    if (slot != 0) __builtin_prefetch(arena_.data() + (slot >> kTagBits));
  }
  /// The provisional id of `name`, made on first sight.
  std::uint32_t intern(std::string_view name) { return intern(name, hashOf(name)); }
  /// The same, with the name's hash already at hand.
  std::uint32_t intern(std::string_view name, std::uint64_t h) {
    if (name.empty()) return 0;
    const std::uint64_t tag = h >> (64 - kTagBits);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0) return add(name, tag, i);
      if ((slot & kTagMask) == tag) {
        const std::size_t at = slot >> kTagBits;
        const std::uint64_t head = arena_[at];
        if (sameName(head, at, name)) return static_cast<std::uint32_t>(head);
      }
    }
  }
  /// The number of provisional ids, the empty name's included.
  std::size_t size() const { return count_; }
  /// The names by provisional id; the interner is left empty.
  std::vector<std::string> takeNames();

 private:
  // A slot holds 0 when free, else the arena index of its entry shifted above the top
  // kTagBits bits of the name's hash. An entry is a head word (id in the low half, size or
  // kLong in the high half) followed by the name's bytes in whole words, or by the index of a
  // long name in `long_`: names longer than kInlineMax stay single strings, so that they are
  // never held twice.
  static constexpr unsigned kTagBits = 24;
  static constexpr std::uint64_t kTagMask = (std::uint64_t{1} << kTagBits) - 1;
  static constexpr std::size_t kInlineMax = 256;
  static constexpr std::uint64_t kLong = 0xFFFFFFFFu;

  bool sameName(std::uint64_t head, std::size_t at, std::string_view b) const {
    const std::size_t n = b.size();
    if (n > kInlineMax) return (head >> 32) == kLong && long_[arena_[at + 1]] == b;
    if ((head >> 32) != n) return false;
    const char* x = reinterpret_cast<const char*>(arena_.data() + at + 1);
    const char* y = b.data();
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8)
        if (load64(x + i) != load64(y + i)) return false;
      return load64(x + n - 8) == load64(y + n - 8);
    }
    if (n >= 4) return load32(x) == load32(y) && load32(x + n - 4) == load32(y + n - 4);
    return x[0] == y[0] && x[n / 2] == y[n / 2] && x[n - 1] == y[n - 1];
  }
  static std::uint64_t mix(std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15u;
    return h ^ (h >> 29);
  }
  static std::uint64_t load64(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  static std::uint32_t load32(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
  }
  std::uint32_t add(std::string_view name, std::uint64_t tag, std::size_t slot);
  // The name of the entry at arena index `at`, and the index of the entry after it.
  std::string_view entryName(std::size_t at, std::size_t& next) const;

  std::vector<std::uint64_t> slots_;
  std::size_t mask_;
  std::vector<std::uint64_t> arena_;
  std::vector<std::string> long_;
  std::size_t count_ = 1;
};

/// Working memory of toInvLine, reused from one invariant to the next: per provisional id, the
/// invariant that last met it and where its total stands.
struct LineScratch {
  std::vector<std::uint32_t> seenIn;
  std::vector<std::uint32_t> at;
  std::vector<Term> terms;
  std::uint32_t line = 0;
};

/// The InvLine of one invariant over provisional ids: right side minus left side, summed per
/// name with wrap-around, zero totals removed, in order of first occurrence (finishRecords
/// sorts it by final id).
InvLine toInvLine(std::span<const FlatTerm> left, std::span<const FlatTerm> right, InvTyp typ,
                  LineScratch& scratch);

/// The reader's result from lines over provisional ids: the name table sorted (id order is name
/// order, the empty name first) and every line moved to the final ids.
ParsedInput finishRecords(NameInterner& names, std::vector<InvLine> lines);

/// The reader's result from the records over a flat term buffer.
ParsedInput buildRecords(NameInterner& names, std::span<const FlatTerm> terms,
                         std::span<const InvRecord> records);

}  // namespace invelim
