#include "reader/names.h"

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

std::uint64_t mix(std::uint64_t h, std::uint64_t w) {
  h = (h ^ w) * 0x9E3779B97F4A7C15u;
  return h ^ (h >> 29);
}

}  // namespace

// Arena index 0 is never an entry, so that no slot in use is 0.
NameInterner::NameInterner() : slots_(1024, 0), mask_(1023), arena_(1, 0) {}

std::uint64_t NameInterner::hashOf(std::string_view name) {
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
  if (count_ * 2 > slots_.size()) {
    // Keep the table at most half full.
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const std::uint64_t s : old) {
      if (s == 0) continue;
      std::size_t next = 0;
      std::size_t i = hashOf(entryName(s >> kTagBits, next)) & mask_;
      while (slots_[i] != 0) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }
  return id;
}

std::string_view NameInterner::entryName(std::size_t at, std::size_t& next) const {
  const std::uint64_t size = arena_[at] >> 32;
  if (size == kLong) {
    next = at + 2;
    return long_[arena_[at + 1]];
  }
  next = at + 1 + (size + 7) / 8;
  return {reinterpret_cast<const char*>(arena_.data() + at + 1), size};
}

std::vector<std::string> NameInterner::takeNames() {
  std::vector<std::string> names;
  names.reserve(count_);
  names.emplace_back();
  // Entries lie in the arena in id order.
  for (std::size_t at = 1; at < arena_.size();) {
    std::size_t next = 0;
    const std::string_view name = entryName(at, next);
    if (name.size() > kInlineMax)
      names.push_back(std::move(long_[arena_[at + 1]]));
    else
      names.emplace_back(name);
    at = next;
  }
  *this = NameInterner();
  return names;
}

}  // namespace invelim
