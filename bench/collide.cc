// Writes inputs whose names all share one value of the reader's former, unkeyed name hash
// (the hash of NameInterner before it took a random key per run), to show how the interner
// copes when every name falls into the same slot.
//
//   collide names N          N lines "NAME = y", every NAME distinct
//   collide lookups M [K]    K such lines (20000 by default), then M lines "LAST <= 1" that
//                            all refer to the last of the K names
//
// Every name is 16 bytes long. For that length the former hash is
//   h = final(mix(mix(16 * K, w0), w1))
// with w0 and w1 the two little-endian words of the name. mix is a bijection of its second
// argument, so for each first word w0 the second word w1 that leads to a fixed value T of the
// inner hash is unique: w1 = mix(16 * K, w0) ^ invmul(unshift(T)). First words are counted up
// in order (so the names are distinct) until w1 happens to consist of valid name bytes, which
// takes about 4000 tries per name. Each emitted name is checked against a copy of the former
// hash before it is written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15u;

std::uint64_t mix(std::uint64_t h, std::uint64_t w) {
  h = (h ^ w) * kMul;
  return h ^ (h >> 29);
}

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

// The former hash, for every length, as it stood before the keyed hash.
std::uint64_t formerHash(std::string_view name) {
  const char* d = name.data();
  const std::size_t n = name.size();
  std::uint64_t h = n * kMul;
  if (n >= 8) {
    std::size_t i = 0;
    for (; i + 8 < n; i += 8) h = mix(h, load64(d + i));
    h = mix(h, load64(d + n - 8));
  } else if (n >= 4) {
    h = mix(h, (std::uint64_t{load32(d)} << 32) | load32(d + n - 4));
  } else if (n > 0) {
    const auto b = [d](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(d[i])}; };
    h = mix(h, (b(0) << 16) | (b(n / 2) << 8) | b(n - 1));
  }
  h ^= h >> 32;
  return h * kMul ^ (h >> 29);
}

// The inverse of multiplication by kMul modulo 2^64 (Newton's iteration; kMul is odd).
constexpr std::uint64_t inverseOfMul() {
  std::uint64_t x = kMul;
  for (int i = 0; i < 6; ++i) x *= 2 - kMul * x;
  return x;
}
constexpr std::uint64_t kMulInv = inverseOfMul();
static_assert(kMul * kMulInv == 1);

// The inverse of x ^= x >> 29.
std::uint64_t unshift(std::uint64_t v) { return v ^ (v >> 29) ^ (v >> 58); }

// Whether all eight bytes of w are allowed in the second word: printable, no stop character,
// and no "." so that the names stay plain (not dotted). Tested on all bytes at once: most
// tries fail, at an unpredictable byte.
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHigh = 0x8080808080808080u;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;

// The high bit of each byte of the result is set exactly when that byte of v is not 0.
constexpr std::uint64_t nonZeroBytes(std::uint64_t v) { return (((v & kLow7) + kLow7) | v) & kHigh; }

constexpr bool allowedWord(std::uint64_t w) {
  const std::uint64_t low = w & kLow7;
  const std::uint64_t atLeast21 = (low + 0x5F * kOnes) & kHigh;
  const std::uint64_t atLeast7F = (low + 0x01 * kOnes) & kHigh;
  std::uint64_t ok = atLeast21 & ~atLeast7F & ~w & kHigh;
  for (const std::uint64_t c : {0x28u, 0x29u, 0x7Cu, 0x2Eu}) ok &= nonZeroBytes(w ^ (c * kOnes));  // ( ) | .
  return ok == kHigh;
}

bool allowedByte(unsigned c) { return c >= 0x21 && c <= 0x7E && c != '(' && c != ')' && c != '|' && c != '.'; }

class NameMaker {
 public:
  NameMaker() {
    // The first word: "c" followed by seven bytes from '0' to 'z', counted up as an odometer
    // (all of them valid name bytes, none a "." or a stop character).
    w0_ = 'c';
    for (int k = 1; k < 8; ++k) w0_ |= std::uint64_t{'0'} << (8 * k);
  }

  // The next name; its inner hash equals kTarget.
  std::string next() {
    for (;;) {
      step();
      const std::uint64_t w1 = mix(kStart, w0_) ^ kSolve;
      if (!allowedWord(w1)) continue;
      std::string name(16, '\0');
      std::memcpy(name.data(), &w0_, 8);
      std::memcpy(name.data() + 8, &w1, 8);
      bool bytesOk = true;
      for (const char c : name) bytesOk = bytesOk && allowedByte(static_cast<unsigned char>(c));
      if (!bytesOk || formerHash(name) != kFinal) {
        std::fprintf(stderr, "collide: internal error, a name has a bad byte or another hash\n");
        std::exit(2);
      }
      return name;
    }
  }

 private:
  static constexpr std::uint64_t kTarget = 0x0123456789ABCDEFu;
  static constexpr std::uint64_t kStart = 16 * kMul;
  // mix(h, w) == kTarget exactly when w == h ^ kSolve.
  inline static const std::uint64_t kSolve = unshift(kTarget) * kMulInv;
  inline static const std::uint64_t kFinal = [] {
    std::uint64_t h = kTarget;
    h ^= h >> 32;
    return h * kMul ^ (h >> 29);
  }();

  void step() {
    for (unsigned k = 1; k < 8; ++k) {
      const unsigned shift = 8 * k;
      const std::uint64_t b = (w0_ >> shift) & 0xFF;
      if (b < 'z') {
        w0_ += std::uint64_t{1} << shift;
        return;
      }
      w0_ = (w0_ & ~(std::uint64_t{0xFF} << shift)) | (std::uint64_t{'0'} << shift);
    }
    std::fprintf(stderr, "collide: ran out of first words\n");
    std::exit(2);
  }

  std::uint64_t w0_;
};

int usage() {
  std::fprintf(stderr, "usage: collide names N | collide lookups M [K]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string mode = argv[1];
  const long long count = std::atoll(argv[2]);
  if (count < 0) return usage();
  NameMaker maker;
  std::string out;
  const auto flush = [&out](bool force) {
    if (force || out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  };
  if (mode == "names") {
    for (long long i = 0; i < count; ++i) {
      out += maker.next();
      out += " = y\n";
      flush(false);
    }
  } else if (mode == "lookups") {
    const long long names = argc > 3 ? std::atoll(argv[3]) : 20000;
    if (names < 1) return usage();
    std::string last;
    for (long long i = 0; i < names; ++i) {
      last = maker.next();
      out += last;
      out += " = y\n";
      flush(false);
    }
    for (long long i = 0; i < count; ++i) {
      out += last;
      out += " <= 1\n";
      flush(false);
    }
  } else {
    return usage();
  }
  flush(true);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
