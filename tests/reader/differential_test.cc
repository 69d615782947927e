#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "reader_test_support.h"

namespace invelim {
namespace {

using test::Reading;
using test::viaFacility;
using test::viaScanner;

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // Steps a linear congruential generator, whose arithmetic wraps modulo 2^64. The shift keeps the
  // upper 31 bits, because the low bits of such a generator repeat after short periods. n must not
  // be zero.
  std::uint64_t below(std::uint64_t n) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return (state_ >> 33) % n;
  }
  template <std::size_t N>
  const char* pick(const char* const (&items)[N]) {
    return items[below(N)];
  }

 private:
  std::uint64_t state_;
};

const char* const kNames[] = {"x", "q.len", "a#b", "+", "=", "x=1", "y<=", "\xC3\xA9", "x\xC2\xA0", "s\x0B",
                              "x*2", ":", "<", "a+b", "\xE2\x80\xA8", "n-1",
                              // Longer names, read eight bytes at a time where they allow it.
                              "queue_12.head.ptr", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x", "abcdefghij\x0B\x0Cklmnop",
                              "name_with_#_and_*_and_-", "abcdefgh:=", "abcdefghijklmnopqrstu\xC2\xA0v"};
const char* const kNumbers[] = {"0", "1", "7", "-", "-0", "12", "4294967297", "-2147483649", "05", "-007"};
// The numbers that may stand anywhere a term may.
const char* const kTermNumbers[] = {"1", "7", "-0", "12", "4294967297", "-2147483649", "-007"};
const char* const kSpaces[] = {"", " ", " ", "\t", "\n", "\r", "  ", "\xC2\xA0", "\xE2\x80\x80", "\x0C", " \n "};
// White space that ends a name before it.
const char* const kBreaks[] = {" ", "\t", "\n", "\r", "  ", " \xC2\xA0", "\t\x0C", " \n "};
const char* const kOthers[] = {"=", ":=", "<=", "+", "*", ":", "<", "#", "# c\n", "(", ")", "|", "\x80", "\xFF",
                               "\xC3", "\xE2\x82"};

// One of the names above, or one of a few hundred plain ones, so that long inputs hold more
// distinct names than the scanner interns in one batch.
std::string name(Random& r) {
  if (r.below(3) != 0) return r.pick(kNames);
  std::string plain = std::to_string(r.below(400));
  plain.insert(plain.begin(), 'v');
  return plain;
}

// How invariants are made: how many at most, how many terms a side has at most, and whether
// they are all well formed (no number that ends a side or has no digit, no comment that swallows
// the rest of its line).
struct Shape {
  std::uint64_t maxItems = 4;
  std::uint64_t maxTerms = 4;
  bool wellFormed = false;
};

// A side: terms joined by "+", written with varied spacing.
void side(Random& r, const Shape& shape, std::string& out) {
  const std::uint64_t n = 1 + r.below(shape.maxTerms);
  const auto number = [&] { return shape.wellFormed ? r.pick(kTermNumbers) : r.pick(kNumbers); };
  const auto space = [&] { return shape.wellFormed ? r.pick(kBreaks) : r.pick(kSpaces); };
  for (std::uint64_t i = 0; i < n; ++i) {
    if (i > 0) {
      out += space();
      out += '+';
      out += space();
    }
    switch (r.below(4)) {
      case 0: out += number(); break;
      case 1:
        out += number();
        out += space();
        out += '*';
        out += space();
        out += name(r);
        break;
      default: out += name(r); break;
    }
  }
}

// Invariants, some after a comment.
std::string invariants(Random& r, const Shape& shape = {}) {
  const auto space = [&] { return shape.wellFormed ? r.pick(kBreaks) : r.pick(kSpaces); };
  std::string out = space();
  const char* const relations[] = {"=", ":=", "<="};
  const std::uint64_t n = r.below(shape.maxItems);
  for (std::uint64_t i = 0; i < n; ++i) {
    if (r.below(5) == 0) out += shape.wellFormed ? "# note\n" : "# note";
    out += space();
    side(r, shape, out);
    out += " ";
    out += r.pick(relations);
    out += space();
    side(r, shape, out);
    out += " ";
    out += space();
  }
  return out;
}

std::string soup(Random& r) {
  std::string out;
  const std::uint64_t n = r.below(12);
  for (std::uint64_t i = 0; i < n; ++i) {
    switch (r.below(4)) {
      case 0: out += r.pick(kNames); break;
      case 1: out += r.pick(kNumbers); break;
      case 2: out += r.pick(kSpaces); break;
      default: out += r.pick(kOthers); break;
    }
  }
  return out;
}

void mutate(Random& r, std::string& text) {
  const char* const bytes[] = {" ", "+", "*", "0", "#", "\n", "=", "-", "x", "(", ":", "<", "\xC2"};
  // The position may equal the size, which is valid for inserting but not for erasing or
  // replacing, hence the checks below. An empty text can only grow.
  const std::size_t at = text.empty() ? 0 : static_cast<std::size_t>(r.below(text.size() + 1));
  switch (r.below(3)) {
    case 0: text.insert(at, r.pick(bytes)); break;
    case 1:
      if (at < text.size()) text.erase(at, 1);
      break;
    default:
      if (at < text.size()) text[at] = r.pick(bytes)[0];
      break;
  }
}

// An input of one of four shapes: a soup of tokens, a few invariants, many invariants (more
// names than one batch of the scanner's lookups holds), or a few invariants with sides longer
// than the scanner keeps pending; every third one then mutated.
std::string input(Random& r, int i) {
  std::string text;
  if (i % 3 == 0)
    text = soup(r);
  else if (i % 500 == 1)
    text = invariants(r, {3, 6000, true});
  else if (i % 10 == 1 || i % 10 == 2)
    text = invariants(r, {200, 4, true});
  else
    text = invariants(r);
  if (i % 3 == 2) {
    const std::uint64_t m = 1 + r.below(3);
    for (std::uint64_t k = 0; k < m; ++k) mutate(r, text);
  }
  return text;
}

TEST(ReaderDifferential, ScannerAgreesWithParser) {
  Random r(12345);
  int accepted = 0;
  int rejected = 0;
  int manyNames = 0;
  for (int i = 0; i < 30000; ++i) {
    const std::string text = input(r, i);
    const Reading fast = viaScanner(text);
    const Reading faithful = viaFacility(text);
    (faithful.ok ? accepted : rejected) += 1;
    if (faithful.names.size() > 129) ++manyNames;  // two batches of the scanner's lookups and more
    if (fast != faithful) {
      ADD_FAILURE() << "readings differ on: " << ::testing::PrintToString(text) << " (parser "
                    << (faithful.ok ? "accepts" : "rejects") << ")";
      return;
    }
  }
  // Both outcomes must be well represented for the agreement to mean something, and so must
  // inputs whose names span several batches.
  EXPECT_GT(accepted, 5000);
  EXPECT_GT(rejected, 5000);
  EXPECT_GT(manyNames, 500) << manyNames;
}

}  // namespace
}  // namespace invelim
