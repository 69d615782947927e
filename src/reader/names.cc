#include "reader/names.h"

#include <bit>
#include <cstring>
#include <utility>

namespace invelim {

namespace {

std::uint64_t load64(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

std::uint32_t load32(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

// Eight bytes as a little-endian number, as SipHash reads its input.
std::uint64_t loadLittle64(const char* p) {
  std::uint64_t w = load64(p);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// The last n % 8 bytes of a name of n >= 8 bytes, as a little-endian number.
std::uint64_t tailOfLong(const char* d, std::size_t n) {
  const std::size_t r = n % 8;
  return r == 0 ? 0 : loadLittle64(d + n - 8) >> (64 - 8 * r);
}

// All bytes of a name of n < 8 bytes, as a little-endian number: overlapping loads put the
// same byte at the same place, so or-ing them is exact.
std::uint64_t tailOfShort(const char* d, std::size_t n) {
  const auto byte = [d](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(d[i])}; };
  if (n >= 4) {
    const auto low = [](const char* p) {
      std::uint32_t w = load32(p);
      if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
      return std::uint64_t{w};
    };
    return low(d) | (low(d + n - 4) << (8 * (n - 4)));
  }
  if (n == 0) return 0;
  return byte(0) | (byte(n / 2) << (8 * (n / 2))) | (byte(n - 1) << (8 * (n - 1)));
}

struct SipState {
  std::uint64_t v0, v1, v2, v3;
  void round() {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }
  template <int C>
  void absorb(std::uint64_t m) {
    v3 ^= m;
    for (int i = 0; i < C; ++i) round();
    v0 ^= m;
  }
};

}  // namespace

template <int C, int D>
std::uint64_t sipHash(const HashKey& key, std::string_view bytes) {
  SipState s{key.k0 ^ 0x736f6d6570736575u, key.k1 ^ 0x646f72616e646f6du, key.k0 ^ 0x6c7967656e657261u,
             key.k1 ^ 0x7465646279746573u};
  const char* d = bytes.data();
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i + 8 <= n; i += 8) s.absorb<C>(loadLittle64(d + i));
  const std::uint64_t tail = n >= 8 ? tailOfLong(d, n) : tailOfShort(d, n);
  s.absorb<C>(tail | (std::uint64_t{n & 0xFF} << 56));
  s.v2 ^= 0xFF;
  for (int i = 0; i < D; ++i) s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

template std::uint64_t sipHash<1, 3>(const HashKey&, std::string_view);
template std::uint64_t sipHash<2, 4>(const HashKey&, std::string_view);

// Arena index 0 is never an entry, so that no slot in use is 0.
NameInterner::NameInterner(const HashKey& key, std::uint64_t maxNames)
    : key_(key), maxNames_(maxNames < kMaxNames ? maxNames : kMaxNames), slots_(1024, 0), mask_(1023), arena_(1, 0) {}

std::uint32_t NameInterner::intern(std::string_view name, std::uint64_t h) {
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

bool NameInterner::sameName(std::uint64_t head, std::size_t at, std::string_view b) const {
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

std::uint32_t NameInterner::add(std::string_view name, std::uint64_t tag, std::size_t slot) {
  // count_ - 1 names are held; past the limit the ids would wrap around and merge names.
  if (count_ > maxNames_) {
    overflowed_ = true;
    return 0;
  }
  const auto id = static_cast<std::uint32_t>(count_++);
  const std::size_t at = arena_.size();
  if (name.size() > kInlineMax) {
    arena_.push_back(id | (kLong << 32));
    arena_.push_back(long_.size());
    long_.emplace_back(name);
  } else {
    arena_.push_back(id | (std::uint64_t{name.size()} << 32));
    arena_.resize(at + 1 + (name.size() + 7) / 8, 0);
    std::memcpy(arena_.data() + at + 1, name.data(), name.size());
  }
  slots_[slot] = (std::uint64_t{at} << kTagBits) | tag;
  if (count_ * 4 > slots_.size() * 3) {
    // Keep the table at most three quarters full: fuller, it would probe long runs; emptier, it
    // would cost memory and misses for little. The entries are walked in arena order, so that only
    // the writes to the new slots land at random; the old slots go first, to lower the peak.
    const std::size_t size = slots_.size() * 2;
    slots_ = {};
    slots_.resize(size, 0);
    mask_ = size - 1;
    // Each entry's new slot is asked for from memory kAhead entries before it is written, so that
    // the writes wait on memory side by side; linear probing places entries in any order.
    constexpr std::size_t kAhead = 16;
    struct Pending {
      std::size_t entry;
      std::uint64_t hash;
    };
    Pending ring[kAhead];
    std::size_t seen = 0;
    const auto place = [this](const Pending& p) {
      std::size_t i = p.hash & mask_;
      while (slots_[i] != 0) i = (i + 1) & mask_;
      slots_[i] = (std::uint64_t{p.entry} << kTagBits) | (p.hash >> (64 - kTagBits));
    };
    for (std::size_t e = 1; e < arena_.size(); ++seen) {
      std::size_t next = 0;
      const std::uint64_t h = hashOf(entryName(e, next));
      __builtin_prefetch(slots_.data() + (h & mask_), 1);
      Pending& waiting = ring[seen % kAhead];
      if (seen >= kAhead) place(waiting);
      waiting = Pending{e, h};
      e = next;
    }
    for (std::size_t k = seen > kAhead ? seen - kAhead : 0; k < seen; ++k) place(ring[k % kAhead]);
  }
  return id;
}

std::string_view NameInterner::entryName(std::size_t at, std::size_t& next) const {
  next = at + NameStore::entryWords(arena_.data(), at);
  return NameStore::entry(arena_.data(), long_, at);
}

NameStore NameInterner::takeStore() {
  NameStore store{std::move(arena_), std::move(long_), count_};
  *this = NameInterner(key_, maxNames_);
  return store;
}

}  // namespace invelim
