#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "reader/records.h"
#include "reader_test_support.h"

namespace invelim {
namespace {

TEST(ReaderNames, SipHashGivesTheReferenceValues) {
  // SipHash-2-4 under the key 00 01 .. 0f, of the messages 00 01 .. (n - 1): every length of the
  // last, partial word, on both sides of eight bytes. The one-round variant shares all but the
  // round counts.
  const std::uint64_t kWant[] = {
      0x726fdb47dd0e0e31, 0x74f839c593dc67fd, 0x0d6c8009d9a94f5a, 0x85676696d7fb7e2d, 0xcf2794e0277187b7,
      0x18765564cd99a68d, 0xcbc9466e58fee3ce, 0xab0200f58b01d137, 0x93f5f5799a932462, 0x9e0082df0ba9e4b0,
      0x7a5dbbc594ddb9f3, 0xf4b32f46226bada7, 0x751e8fbc860ee5fb, 0x14ea5627c0843d90, 0xf723ca908e7af2ee,
      0xa129ca6149be45e5, 0x3f2acc7f57c29bdb, 0x699ae9f52cbe4794,
  };
  const HashKey key{0x0706050403020100, 0x0f0e0d0c0b0a0908};
  std::string message;
  for (const std::uint64_t want : kWant) {
    SCOPED_TRACE(message.size());
    EXPECT_EQ((sipHash<2, 4>(key, message)), want);
    message.push_back(static_cast<char>(message.size()));
  }
}

TEST(ReaderNames, TheKeyChangesTheHashButNotTheReading) {
  const HashKey a{1, 2};
  const HashKey b{0x9E3779B97F4A7C15, 0x243F6A8885A308D3};
  EXPECT_NE(NameInterner(a).hashOf("q.len"), NameInterner(b).hashOf("q.len"));
  EXPECT_NE(NameInterner(a).hashOf("q.len"), NameInterner(a).hashOf("q.lem"));
  // Enough names to grow the table several times, so that they land in other slots in another order.
  std::string text;
  for (int i = 0; i < 5000; ++i) {
    text.append("q").append(std::to_string(i * 7919 % 5000)).append(".len := x").append(std::to_string(i));
    text.append(" + y\n");
  }
  auto ra = parseInv(text, "(stdin)", a);
  auto rb = parseInv(text, "(stdin)", b);
  const auto& pa = std::get<ParsedInput>(ra);
  const auto& pb = std::get<ParsedInput>(rb);
  EXPECT_EQ(test::namesOf(pa.names), test::namesOf(pb.names));
  EXPECT_EQ(pa.lines, pb.lines);
}

TEST(ReaderNames, MoreDistinctNamesThanTheLimitAreAFailureOfTheirOwn) {
  const std::string kTooMany = "too many";
  struct Case {
    std::string input;
    std::uint64_t limit;
    std::string want;  // the lines, the error text, or kTooMany
  };
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand.append("x").append(std::to_string(i)).append(" <= 1\n");
  const Case kCases[] = {
      {"a = b + c", 3, "Invariant {a: -1, b: 1, c: 1}\n"},
      // Repeated names and the constant take no id of their own.
      {"a = b + c + a + 7 + 2*b", 3, "Invariant {7, b: 3, c: 1}\n"},
      {"a = b + c + d", 3, kTooMany},
      {"a = b\nc <= d", 3, kTooMany},
      // A syntax error anywhere goes first.
      {"a = b + c + d )", 3, "\"(stdin)\" (line 1, column 15):\nunexpected ')'\n"
                             "expecting a new invariant, comment line starting with # or end of input"},
      {"a = b + c + d = 1", 3, "\"(stdin)\" (line 1, column 17):\nunexpected \"1\"\n"
                               "expecting space, + with another term, white space, \"=\", \":=\" or \"<=\""},
      // Names over many batches of lookups.
      {thousand, 1000, "accepted"},
      {thousand, 999, kTooMany},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input.substr(0, 40) + " with " + std::to_string(c.limit));
    const auto shown = [&](const ParseResult& r) {
      if (const auto* e = std::get_if<SyntaxError>(&r)) return syntaxErrorText(*e);
      if (const auto* t = std::get_if<TooManyNames>(&r)) {
        EXPECT_EQ(t->limit, c.limit);
        return kTooMany;
      }
      return c.want == "accepted" ? c.want : test::show(std::get<ParsedInput>(r));
    };
    EXPECT_EQ(shown(parseInv(c.input, "(stdin)", {}, ReaderLimits{c.limit})), c.want);
    EXPECT_EQ(shown(parseInvByFacility(c.input, "(stdin)", {}, ReaderLimits{c.limit})), c.want);
  }
  EXPECT_EQ(tooManyNamesText(TooManyNames{kMaxNames}), "input too large: more than 4294967295 distinct names");
}

TEST(ReaderNames, InternerKeepsIdsThroughGrowthForNamesOfAnyLength) {
  // Names of every length up to past the longest kept inline, some alike in their first eight
  // bytes or all but their last, some holding zero bytes; enough of them to grow the table.
  std::vector<std::string> distinct;
  for (std::size_t n = 1; n <= 300; ++n) {
    distinct.push_back(std::string(n, 'a'));
    distinct.push_back(std::string(n - 1, 'a') + 'b');
    distinct.push_back(std::string(n - 1, 'a') + '\0');
  }
  for (int i = 0; i < 3000; ++i) distinct.push_back("abcdefgh" + std::to_string(i));
  distinct.push_back("abcdefgh");
  distinct.push_back(std::string("abcdefgh\0", 9));
  // Random names over a few letters, whose prefixes differ in every byte, to spread the sort's
  // buckets at each byte and leave small ranges and runs of all sizes.
  std::uint32_t state = 7;
  std::set<std::string> spread;
  while (spread.size() < 4000) {
    state = state * 1664525u + 1013904223u;
    std::string name(1 + (state >> 8) % 11, 'a');
    for (char& c : name) c = static_cast<char>('a' + (state = state * 1664525u + 1013904223u) % 3);
    if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) spread.insert(name);
  }
  distinct.insert(distinct.end(), spread.begin(), spread.end());
  std::shuffle(distinct.begin() + 900, distinct.end(), std::mt19937(3));
  NameInterner names;
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    ASSERT_EQ(names.intern(distinct[i]), i + 1) << distinct[i];
    ASSERT_EQ(names.intern(distinct[i / 2]), i / 2 + 1);
  }
  EXPECT_EQ(names.intern(""), 0u);
  for (std::size_t i = distinct.size(); i-- > 0;) ASSERT_EQ(names.intern(distinct[i]), i + 1);
  ASSERT_EQ(names.size(), distinct.size() + 1);

  // The table sorts them as std::sort does, ids following.
  const ParsedInput p = finishRecords(names, {InvLine{LinTerms{{1, 5}, {2, 6}}, InvTyp::ILEQ}});
  std::vector<std::string> sorted = distinct;
  sorted.push_back("");
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(test::namesOf(p.names), sorted);
  const auto idOf = [&](const std::string& n) {
    return static_cast<NameId>(std::lower_bound(sorted.begin(), sorted.end(), n) - sorted.begin());
  };
  LinTerms want{{idOf(distinct[0]), 5}, {idOf(distinct[1]), 6}};
  std::sort(want.begin(), want.end(), [](const Term& a, const Term& b) { return a.name < b.name; });
  EXPECT_EQ(p.lines, (InvStore{InvLine{want, InvTyp::ILEQ}}));
}

}  // namespace
}  // namespace invelim
