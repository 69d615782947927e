/*
 * Reads 30,000 pseudo-random texts with both the scanner and the parser, and stops at the first
 * one on which they disagree. Each path reduces its result to a Reading, so agreement on accepted
 * text is one comparison of names and lines. For rejected text the scanner only has to refuse; the
 * message is then taken through parseInv and compared with the parser's. The seed is fixed, so a
 * failing text comes up again on the next run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "reader/items.h"
#include "reader/reader.h"
#include "reader/scan.h"

namespace invelim {
namespace {

// What a reading gives: whether it accepted, and then the names and lines (the parser's
// rejection carries its error text as the one name).
struct Reading {
  bool ok = false;
  std::vector<std::string> names;
  std::vector<InvLine> lines;
  friend bool operator==(const Reading&, const Reading&) = default;
};

// A refusal drops the names and lines gathered so far and returns ok as false, without a message.
Reading viaScanner(const std::string& text) {
  SideSink sink;
  std::vector<InvLine> lines;
  if (!scanItems(textOf(text), sink, lines).ok) return {};
  ParsedInput p = finishRecords(sink.names, std::move(lines));
  return {true, std::move(p.names.names), std::move(p.lines)};
}

// The parser leaves its terms in the sink beside the records, so buildRecords needs both to make
// the lines that the scanner path already has.
Reading viaParser(const std::string& text) {
  SideSink sink;
  std::vector<InvRecord> records;
  const Outcome<Unit> r = parseItems(textOf(text), sink, records);
  if (!r.ok) return {false, {syntaxErrorText(toSyntaxError(r.error, text, "(stdin)"))}, {}};
  ParsedInput p = buildRecords(sink.names, sink.terms, records);
  return {true, std::move(p.names.names), std::move(p.lines)};
}

// The error text that parseInv gives, which reparses only from the item the scanner stopped at.
std::string errorViaEntry(const std::string& text) {
  auto r = parseInv(text, "(stdin)");
  if (auto* e = std::get_if<SyntaxError>(&r)) return syntaxErrorText(*e);
  return "accepted";
}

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
// 4294967297 is 2^32 + 1 and -2147483649 is one below the 32-bit minimum, so the two readings must
// also wrap alike.
const char* const kNumbers[] = {"0", "1", "7", "-", "-0", "12", "4294967297", "-2147483649", "05", "-007"};
const char* const kSpaces[] = {"", " ", " ", "\t", "\n", "\r", "  ", "\xC2\xA0", "\xE2\x80\x80", "\x0C", " \n "};
const char* const kOthers[] = {"=", ":=", "<=", "+", "*", ":", "<", "#", "# c\n", "(", ")", "|", "\x80", "\xFF",
                               "\xC3", "\xE2\x82"};

// A side: terms joined by "+", written with varied spacing.
void side(Random& r, std::string& out) {
  // One to four terms: about a quarter are numbers, a quarter products and half names. The spacing
  // drawn may be empty, so "x", "+" and "n-1" can run together into the single name "x+n-1".
  const std::uint64_t n = 1 + r.below(4);
  for (std::uint64_t i = 0; i < n; ++i) {
    if (i > 0) {
      out += r.pick(kSpaces);
      out += '+';
      out += r.pick(kSpaces);
    }
    switch (r.below(4)) {
      case 0: out += r.pick(kNumbers); break;
      case 1:
        out += r.pick(kNumbers);
        out += r.pick(kSpaces);
        out += '*';
        out += r.pick(kSpaces);
        out += r.pick(kNames);
        break;
      default: out += r.pick(kNames); break;
    }
  }
}

std::string invariants(Random& r) {
  std::string out = r.pick(kSpaces);
  const char* const relations[] = {"=", ":=", "<="};
  const std::uint64_t n = r.below(4);
  for (std::uint64_t i = 0; i < n; ++i) {
    // The note has no newline of its own. Unless the spacing drawn next holds one, the comment
    // also swallows the text after it, up to a later newline.
    if (r.below(5) == 0) out += "# note";
    out += r.pick(kSpaces);
    side(r, out);
    // This space is fixed because a name takes in a relation that touches it: "x=1" is one name.
    out += " ";
    out += r.pick(relations);
    out += r.pick(kSpaces);
    side(r, out);
    out += " ";
    out += r.pick(kSpaces);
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

TEST(ReaderDifferential, ScannerAgreesWithParser) {
  Random r(12345);
  int accepted = 0;
  int rejected = 0;
  for (int i = 0; i < 30000; ++i) {
    // Of each three texts, one is soup, one is left as generated and one gets one to three
    // mutations.
    std::string text = i % 3 == 0 ? soup(r) : invariants(r);
    if (i % 3 == 2) {
      const std::uint64_t m = 1 + r.below(3);
      for (std::uint64_t k = 0; k < m; ++k) mutate(r, text);
    }
    const Reading fast = viaScanner(text);
    const Reading faithful = viaParser(text);
    (faithful.ok ? accepted : rejected) += 1;
    const bool same = faithful.ok ? fast == faithful
                                  : !fast.ok && errorViaEntry(text) == faithful.names.front();
    if (!same) {
      ADD_FAILURE() << "readings differ on: " << ::testing::PrintToString(text) << " (parser "
                    << (faithful.ok ? "accepts" : "rejects") << ")";
      return;
    }
  }
  // Both outcomes must be well represented for the agreement to mean something.
  EXPECT_GT(accepted, 5000);
  EXPECT_GT(rejected, 5000);
}

}  // namespace
}  // namespace invelim
