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
/// empty name. Each name is kept as its own copy.
class NameInterner {
 public:
  NameInterner();
  /// The provisional id of `name`, made on first sight.
  std::uint32_t intern(std::string_view name) {
    if (name.empty()) return 0;
    const std::uint64_t h = hashOf(name);
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot slot = slots_[i];
      if (slot.id == 0) return add(name, tag, i);
      if (slot.tag == tag && sameName(names_[slot.id], name)) return slot.id;
    }
  }
  /// The names by provisional id.
  std::vector<std::string>& names() { return names_; }

 private:
  // A slot of the open-addressing table: an id (0 for a free slot; the empty name is never
  // stored) and the upper half of its name's hash.
  struct Slot {
    std::uint32_t id;
    std::uint32_t tag;
  };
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
    } else {
      const auto b = [d](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(d[i])}; };
      h = mix(h, (b(0) << 16) | (b(n / 2) << 8) | b(n - 1));
    }
    h ^= h >> 32;
    return h * kMul ^ (h >> 29);
  }
  static bool sameName(const std::string& a, std::string_view b) {
    const std::size_t n = b.size();
    if (a.size() != n) return false;
    const char* x = a.data();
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
  std::uint32_t add(std::string_view name, std::uint32_t tag, std::size_t slot);

  std::vector<Slot> slots_;
  std::size_t mask_;
  std::vector<std::string> names_;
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
