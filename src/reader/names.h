// The name interner: provisional ids for the names of one input, in order of first occurrence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace invelim {

/// The 128-bit key of the name hash. The program draws a fresh one for each run, so that no
/// input can be made whose names all fall on one slot of the table.
struct HashKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
};

/// SipHash with `C` rounds per eight bytes and `D` final rounds: `bytes` hashed under `key`.
template <int C, int D>
std::uint64_t sipHash(const HashKey& key, std::string_view bytes);

/// The most distinct names that 32-bit ids can number, the empty name aside.
inline constexpr std::uint64_t kMaxNames = 0xFFFFFFFFu;

/// The names of an interner, in one arena of 64-bit words: an entry is a head word (the provisional
/// id in its low half, the name's size or kLongName in its high half) followed by the bytes
/// zero-padded to whole words, or by the index of the name in `longNames`. The entry of provisional
/// id i > 0 is the i-th from word 1 of `words`; word 0 is the empty name.
struct NameStore {
  /// The head word's size of a name held among the long names.
  static constexpr std::uint64_t kLongName = 0xFFFFFFFFu;
  /// The longest name held in the arena itself; a longer one stays a string.
  static constexpr std::size_t kMaxInline = 256;
  /// The name of the entry at word `at` of an arena.
  static std::string_view entry(const std::uint64_t* words, const std::vector<std::string>& longNames,
                                std::size_t at) {
    const std::uint64_t size = words[at] >> 32;
    if (size == kLongName) return longNames[words[at + 1]];
    return {reinterpret_cast<const char*>(words + at + 1), size};
  }
  /// The number of words of the entry at word `at` of an arena.
  static std::size_t entryWords(const std::uint64_t* words, std::size_t at) {
    const std::uint64_t size = words[at] >> 32;
    return size == kLongName ? 2 : 1 + static_cast<std::size_t>((size + 7) / 8);
  }

  std::vector<std::uint64_t> words;
  std::vector<std::string> longNames;
  std::size_t count = 1;
};

/// Provisional ids for the names of one input, in order of first occurrence; id 0 is the empty
/// name. Names are copied into one arena, so that a lookup touches only its slot and its entry.
class NameInterner {
 public:
  /// An empty interner whose hash has the key `key`, for at most `maxNames` names besides the
  /// empty one (at most kMaxNames).
  explicit NameInterner(const HashKey& key = {}, std::uint64_t maxNames = kMaxNames);
  /// The hash of a name (SipHash-1-3 under the key), as `intern` and the prefetches take it.
  std::uint64_t hashOf(std::string_view name) const { return sipHash<1, 3>(key_, name); }
  /// Asks the memory for the slot where a lookup of hash `h` begins.
  void prefetchSlot(std::uint64_t h) const { __builtin_prefetch(slots_.data() + (h & mask_)); }
  /// Asks the memory for the entry that the slot of hash `h` refers to, if it holds one.
  void prefetchEntry(std::uint64_t h) const {
    const std::uint64_t slot = slots_[h & mask_];
    if (slot != 0) __builtin_prefetch(arena_.data() + (slot >> kTagBits));
  }
  /// The provisional id of `name`, made on first sight; 0 for every new name once `maxNames`
  /// are held, which `overflowed` then tells.
  std::uint32_t intern(std::string_view name) { return intern(name, hashOf(name)); }
  /// The same, with the name's hash already at hand.
  std::uint32_t intern(std::string_view name, std::uint64_t h);
  /// The number of provisional ids, the empty name's included.
  std::size_t size() const { return count_; }
  /// The most names it holds besides the empty one.
  std::uint64_t maxNames() const { return maxNames_; }
  /// Whether a name was refused because `maxNames` were held.
  bool overflowed() const { return overflowed_; }
  /// The names' storage, handed over whole; the interner is left empty.
  NameStore takeStore();

 private:
  // A slot holds 0 when free, else the arena index of its entry shifted above the top
  // kTagBits bits of the name's hash. An entry is a head word (id in the low half, size or
  // kLong in the high half) followed by the name's bytes in whole words, or by the index of a
  // long name in `long_`: names longer than kInlineMax stay single strings, so that they are
  // never held twice.
  static constexpr unsigned kTagBits = 24;
  static constexpr std::uint64_t kTagMask = (std::uint64_t{1} << kTagBits) - 1;
  static constexpr std::size_t kInlineMax = NameStore::kMaxInline;
  static constexpr std::uint64_t kLong = NameStore::kLongName;

  bool sameName(std::uint64_t head, std::size_t at, std::string_view b) const;
  std::uint32_t add(std::string_view name, std::uint64_t tag, std::size_t slot);
  // The name of the entry at arena index `at`, and the index of the entry after it.
  std::string_view entryName(std::size_t at, std::size_t& next) const;

  HashKey key_;
  std::uint64_t maxNames_;
  bool overflowed_ = false;
  std::vector<std::uint64_t> slots_;
  std::size_t mask_;
  std::vector<std::uint64_t> arena_;
  std::vector<std::string> long_;
  std::size_t count_ = 1;
};

}  // namespace invelim
