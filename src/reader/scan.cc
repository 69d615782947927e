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

// Taken from the character classes of the facility, so that both readings agree by construction.
constexpr std::array<std::uint8_t, 256> kClass = [] {
  std::array<std::uint8_t, 256> c{};
  for (char32_t b = 0; b < 0x80; ++b) {
    c[b] = static_cast<std::uint8_t>((isWhiteSpace(b) ? kSpace : 0) | (isSymbolRest(b) ? 0 : kStop) |
                                     (isSymbolStart(b) ? 0 : kNoStart));
  }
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
// the same places, terms interned in batches as they are read.
class Scanner {
 public:
  Scanner(const Text& t, SideSink& sink, InvStore& lines)
      : t_(t), sink_(sink), lines_(lines) {}

  ScanResult items() {
    const ScanResult result = scan();
    finish(prev_);
    finish(cur_);
    return result;
  }

 private:
  // Names are interned in batches, two batches deep: a name's slot is asked for from memory as
  // it is read, its entry when its batch is full, and it is looked up one batch later, so that
  // the lookups wait on memory side by side. The lines wait in their batch until their names
  // are known.
  struct PendingName {
    std::size_t term;
    std::string_view name;
    std::uint64_t hash;
  };
  struct PendingLine {
    InvTyp typ;
    std::size_t leftBegin;
    std::size_t rightBegin;
    std::size_t end;
  };
  struct Batch {
    std::vector<FlatTerm> terms;
    std::vector<PendingName> names;
    std::vector<PendingLine> lines;
  };
  static constexpr std::size_t kNameBatch = 64;
  static constexpr std::size_t kMaxPendingNames = 4096;

  ScanResult scan() {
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
      const std::size_t leftBegin = cur_.terms.size();
      if (!side()) return failed;
      const std::size_t rightBegin = cur_.terms.size();
      InvTyp typ;
      if (!relation(typ)) return failed;
      skipSpace();
      if (!side()) return failed;
      cur_.lines.push_back(PendingLine{typ, leftBegin, rightBegin, cur_.terms.size()});
      if (cur_.names.size() >= kNameBatch) {
        for (const PendingName& p : cur_.names) sink_.names.prefetchEntry(p.hash);
        finish(prev_);
        std::swap(prev_, cur_);
      }
    }
    return ScanResult{true, first, pos_};
  }

  void pushTerm(std::string_view name, Coef coef) {
    if (name.empty()) {
      cur_.terms.push_back(FlatTerm{0, coef});
      return;
    }
    const std::uint64_t h = sink_.names.hashOf(name);
    sink_.names.prefetchSlot(h);
    cur_.names.push_back(PendingName{cur_.terms.size(), name, h});
    cur_.terms.push_back(FlatTerm{0, coef});
    if (cur_.names.size() >= kMaxPendingNames) {
      // A long line: its names so far are interned now, to keep the batch small.
      finish(prev_);
      intern(cur_);
    }
  }

  void intern(Batch& b) {
    for (const PendingName& p : b.names)
      b.terms[p.term].name = sink_.names.intern(p.name, p.hash);
    b.names.clear();
  }

  // Interns the batch's names, appends its lines and empties it.
  void finish(Batch& b) {
    intern(b);
    const std::span<const FlatTerm> terms(b.terms);
    for (const PendingLine& l : b.lines) {
      toInvLine(terms.subspan(l.leftBegin, l.rightBegin - l.leftBegin),
                terms.subspan(l.rightBegin, l.end - l.rightBegin), l.typ, scratch_, lines_);
    }
    b.lines.clear();
    b.terms.clear();
  }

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
        pushTerm(name(), 1);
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
    pushTerm(n, static_cast<Coef>(value));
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
  InvStore& lines_;
  LineScratch scratch_;
  Batch cur_;
  Batch prev_;
  std::size_t pos_ = 0;
};

}  // namespace

ScanResult scanItems(const Text& t, SideSink& sink, InvStore& lines) {
  return Scanner(t, sink, lines).items();
}

}  // namespace invelim
