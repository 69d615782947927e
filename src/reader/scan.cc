#include "reader/scan.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace invelim {

namespace {

// Byte classes for the ASCII range; bytes from 128 on are decoded where it matters.
enum : std::uint8_t { kSpace = 1, kStop = 2, kNoStart = 4 };

constexpr std::array<std::uint8_t, 256> kClass = [] {
  std::array<std::uint8_t, 256> c{};
  for (unsigned b = 9; b <= 13; ++b) c[b] |= kSpace;
  c[' '] |= kSpace;
  for (char s : std::string_view(" \t\r\n()|")) c[static_cast<unsigned char>(s)] |= kStop;
  for (char s : std::string_view("#*0123456789-()|")) c[static_cast<unsigned char>(s)] |= kNoStart;
  return c;
}();

constexpr std::uint64_t kOnes = ~std::uint64_t{0} / 255;

// The high bit of each byte of `w` that is below `lo` or above `hi` (both below 128). The
// lowest marked byte is always right; marks above it may be spurious.
constexpr std::uint64_t belowOrAbove(std::uint64_t w, unsigned lo, unsigned hi) {
  const std::uint64_t below = (w - kOnes * lo) & ~w;
  const std::uint64_t above = (w + kOnes * (127 - hi)) | w;
  return (below | above) & (kOnes * 128);
}

// The grammar read directly: each choice made on the next character, white space skipped in
// the same places, terms interned as they are read.
class Scanner {
 public:
  Scanner(const Text& t, SideSink& sink) : t_(t), sink_(sink) {}

  ScanResult items(std::vector<InvLine>& lines) {
    skipSpace();
    bool first = true;
    for (; pos_ < t_.size; first = false) {
      const ScanResult failed{false, first, pos_};
      const unsigned char c = t_.data[pos_];
      if (c == '#') {
        while (pos_ < t_.size && t_.data[pos_] != '\n' && t_.data[pos_] != '\r') ++pos_;
        skipSpace();
        continue;
      }
      if (c == '*' || c == '(' || c == ')' || c == '|') return failed;
      sink_.terms.clear();
      if (!side()) return failed;
      const std::size_t rightBegin = sink_.terms.size();
      InvTyp typ;
      if (!relation(typ)) return failed;
      skipSpace();
      if (!side()) return failed;
      const std::span<const FlatTerm> terms(sink_.terms);
      lines.push_back(toInvLine(terms.first(rightBegin), terms.subspan(rightBegin), typ, scratch_));
    }
    return ScanResult{true, first, pos_};
  }

 private:
  void skipSpace() {
    std::size_t p = pos_;
    while (p < t_.size) {
      const unsigned char c = t_.data[p];
      if (c < 0x80) {
        if ((kClass[c] & kSpace) == 0) break;
        ++p;
      } else {
        const Char d = decodeAt(t_, p);
        if (!isWhiteSpace(d.code)) break;
        p += d.size;
      }
    }
    pos_ = p;
  }

  // A name from its first character on, which the caller has checked. Stop characters are
  // ASCII and never occur inside a multi-byte character, so bytes can be scanned.
  std::string_view name() {
    const std::size_t begin = pos_;
    const unsigned char* const data = t_.data;
    const std::size_t size = t_.size;
    std::size_t p = begin + 1;
    for (;;) {
      if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time while they all lie in "*" to "{", which holds no stop character.
        if (p + 8 <= size) {
          std::uint64_t w;
          std::memcpy(&w, data + p, 8);
          const std::uint64_t outside = belowOrAbove(w, 0x2A, 0x7B);
          if (outside == 0) {
            p += 8;
            continue;
          }
          p += static_cast<std::size_t>(std::countr_zero(outside)) / 8;
        }
      }
      if (p >= size || (kClass[data[p]] & kStop) != 0) break;
      ++p;
    }
    pos_ = p;
    return {reinterpret_cast<const char*>(data) + begin, p - begin};
  }

  bool atDigit() const { return pos_ < t_.size && isDigit(t_.data[pos_]); }

  // One side: terms joined by "+", possibly ending in "0", each followed by white space.
  bool side() {
    for (;;) {
      if (pos_ >= t_.size) return false;
      const unsigned char c = t_.data[pos_];
      if (c == '0') {
        ++pos_;
        skipSpace();
        return true;
      }
      if (c == '-' || isDigit(c)) {
        if (!number()) return false;
      } else {
        if ((kClass[c] & kNoStart) != 0) return false;
        sink_.terms.push_back(FlatTerm{sink_.names.intern(name()), 1});
        skipSpace();
      }
      if (pos_ >= t_.size || t_.data[pos_] != '+') return true;
      ++pos_;
      skipSpace();
    }
  }

  // A number term: the number, white space, and "*", white space and a name, or nothing.
  bool number() {
    const bool negative = t_.data[pos_] == '-';
    if (negative) ++pos_;
    if (!atDigit()) return false;
    std::uint32_t value = 0;
    std::size_t p = pos_;
    while (p < t_.size && isDigit(t_.data[p])) value = value * 10u + static_cast<std::uint32_t>(t_.data[p++] - '0');
    pos_ = p;
    if (negative) value = 0u - value;
    skipSpace();
    std::string_view n;
    if (pos_ < t_.size && t_.data[pos_] == '*') {
      ++pos_;
      skipSpace();
      if (pos_ >= t_.size || (kClass[t_.data[pos_]] & kNoStart) != 0) return false;
      n = name();
      skipSpace();
    }
    sink_.terms.push_back(FlatTerm{sink_.names.intern(n), static_cast<Coef>(value)});
    return true;
  }

  bool relation(InvTyp& typ) {
    if (pos_ >= t_.size) return false;
    const unsigned char c = t_.data[pos_];
    if (c == '=') {
      ++pos_;
      typ = InvTyp::Invariant;
      return true;
    }
    if ((c != ':' && c != '<') || pos_ + 1 >= t_.size || t_.data[pos_ + 1] != '=') return false;
    pos_ += 2;
    typ = c == ':' ? InvTyp::IDefinition : InvTyp::ILEQ;
    return true;
  }

  const Text& t_;
  SideSink& sink_;
  LineScratch scratch_;
  std::size_t pos_ = 0;
};

}  // namespace

ScanResult scanItems(const Text& t, SideSink& sink, std::vector<InvLine>& lines) {
  return Scanner(t, sink).items(lines);
}

}  // namespace invelim
