/*
 * Checks how linear invariants are written as SMT-LIB text, from a single assertion up to the
 * whole output, both as one string and in streamed blocks. The tests share one sorted name table:
 * id finds a name's index in it, and inv uses those indices to build the invariants that are
 * rendered. The whole text is compared with fixed strings and with its separately rendered header
 * and assertions. The streaming tests then take the one-string rendering as their reference, and
 * use a recording sink to see where the output was cut and whether a refusal stops it.
 */
#include "smtlib/smtlib.h"

#include <gtest/gtest.h>

#include <deque>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace invelim {
namespace {

// Longer than the smallest block, so that streaming has to write it on its own.
const std::string kLongName(200, 'n');

// One table for every test, sorted bytewise like the reader's.
const std::vector<std::string> kSorted{"", "A", "B", "a", "a.b", "a:b#c", "ab", "b", kLongName, "x", "x1", "y", "z"};
// A name's id is its position in kSorted, so a new name must go in at its sorted place, or the
// binary search in id can miss it. This definition must also stay below kSorted, because variables
// in one file are initialised in the order they are written.
const NameTable kNames = NameTable::fromSorted(kSorted);

// Finds the name by binary search and returns its index, for example 4 for "a.b", after "", "A",
// "B" and "a". An unknown name is reported as a failure, but the function still returns the
// position where the search ended.
NameId id(const std::string& name) {
  const auto it = std::lower_bound(kSorted.begin(), kSorted.end(), name);
  EXPECT_TRUE(it != kSorted.end() && *it == name) << name;
  return static_cast<NameId>(it - kSorted.begin());
}

using Entries = std::vector<std::pair<std::string, Coef>>;

// The terms stay in a pool that lives as long as the test program.
SimpInv inv(std::string_view rel, const Entries& entries) {
  // Appending to a deque leaves its existing elements in place, so terms handed out earlier stay
  // valid as more invariants are built. Being local and static, the pool is created on the first
  // call, which happens before any test runs, when kEqualityAndInequality is initialised.
  static std::deque<LinTerms> pool;
  LinTerms& terms = pool.emplace_back();
  // Entries are stored in the order given, with no sorting or merging, so callers list them in
  // table order with the constant, named "", first.
  for (const auto& [name, coef] : entries) terms.push_back({id(name), coef});
  return {terms, rel};
}

// Written as a subtraction because 2147483648 itself does not fit in a 32-bit int.
constexpr Coef kMin = -2147483647 - 1;

TEST(RenderAssertion, IntegerAndRealsMode) {
  struct Case {
    std::string_view rel;
    Entries entries;
    std::string intLine;
    std::string realLine;
  };
  // A coefficient of 1 leaves the bare name, -1 gives (~ x), and other values give a product; a
  // constant is always written as a number. Reals mode adds ".0" to the constant and to the zero
  // on the left, but not to factors: -5 + 2a - 3b becomes (~ 5.0) (* 2 a) (* (~ 3) b). With no
  // entries the sum is still written, as (+).
  const Case kCases[] = {
      {kRelLeq, {{"", 10}, {"x", -1}, {"y", -1}},
       "(assert (<= 0 (+ 10 (~ x) (~ y))))\n", "(assert (<= 0.0 (+ 10.0 (~ x) (~ y))))\n"},
      {kRelEq, {{"", -5}, {"a", 2}, {"b", -3}},
       "(assert (= 0 (+ (~ 5) (* 2 a) (* (~ 3) b))))\n", "(assert (= 0.0 (+ (~ 5.0) (* 2 a) (* (~ 3) b))))\n"},
      {kRelLeq, {{"", 1}, {"x", -1}}, "(assert (<= 0 (+ 1 (~ x))))\n", "(assert (<= 0.0 (+ 1.0 (~ x))))\n"},
      {kRelLeq, {{"", -1}, {"x", 1}}, "(assert (<= 0 (+ (~ 1) x)))\n", "(assert (<= 0.0 (+ (~ 1.0) x)))\n"},
      {kRelEq, {{"a", 1}, {"b", -1}}, "(assert (= 0 (+ a (~ b))))\n", "(assert (= 0.0 (+ a (~ b))))\n"},
      {kRelLeq, {{"", 3}, {"B", 4}, {"a.b", -2}, {"ab", 7}},
       "(assert (<= 0 (+ 3 (* 4 B) (* (~ 2) a.b) (* 7 ab))))\n",
       "(assert (<= 0.0 (+ 3.0 (* 4 B) (* (~ 2) a.b) (* 7 ab))))\n"},
      {kRelLeq, {{"x", 1}}, "(assert (<= 0 (+ x)))\n", "(assert (<= 0.0 (+ x)))\n"},
      {kRelEq, {}, "(assert (= 0 (+)))\n", "(assert (= 0.0 (+)))\n"},
      {kRelLeq, {{"", 2147483647}, {"x", -2147483647}},
       "(assert (<= 0 (+ 2147483647 (* (~ 2147483647) x))))\n",
       "(assert (<= 0.0 (+ 2147483647.0 (* (~ 2147483647) x))))\n"},
      {kRelEq, {{"", -2147483647}, {"x", 2147483647}},
       "(assert (= 0 (+ (~ 2147483647) (* 2147483647 x))))\n",
       "(assert (= 0.0 (+ (~ 2147483647.0) (* 2147483647 x))))\n"},
      {kRelLeq, {{"", -3}}, "(assert (<= 0 (+ (~ 3))))\n", "(assert (<= 0.0 (+ (~ 3.0))))\n"},
      // -2147483648 is written with its true absolute value.
      {kRelEq, {{"", kMin}, {"x", kMin}},
       "(assert (= 0 (+ (~ 2147483648) (* (~ 2147483648) x))))\n",
       "(assert (= 0.0 (+ (~ 2147483648.0) (* (~ 2147483648) x))))\n"},
      // Coefficients 0 arise only through wrap-around, and are written all the same.
      {kRelLeq, {{"", 0}, {"y", 0}}, "(assert (<= 0 (+ 0 (* 0 y))))\n", "(assert (<= 0.0 (+ 0.0 (* 0 y))))\n"},
      // Names are neither quoted nor escaped.
      {kRelEq, {{"a:b#c", -1}, {"z", 12}}, "(assert (= 0 (+ (~ a:b#c) (* 12 z))))\n",
       "(assert (= 0.0 (+ (~ a:b#c) (* 12 z))))\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.intLine);
    const SimpInv invariant = inv(c.rel, c.entries);
    std::string intLine, realLine;
    renderAssertion(intLine, numberSuffix(false), kNames, invariant);
    renderAssertion(realLine, numberSuffix(true), kNames, invariant);
    EXPECT_EQ(intLine, c.intLine);
    EXPECT_EQ(realLine, c.realLine);
  }
}

TEST(RenderAssertions, JoinsLinesInListOrder) {
  std::string out;
  // Rendering an empty list appends nothing, which lets the next call start from the same string.
  renderAssertions(out, "", kNames, {});
  EXPECT_EQ(out, "");
  // The inequality stands first and must stay first, since lines are not regrouped by relation.
  renderAssertions(out, "", kNames, {inv(kRelLeq, {{"y", 2}}), inv(kRelEq, {{"", 1}, {"x", -1}})});
  EXPECT_EQ(out, "(assert (<= 0 (+ (* 2 y))))\n(assert (= 0 (+ 1 (~ x))))\n");
}

TEST(CollectVariables, EachNameOnceInNameOrderWithoutConstant) {
  // ab and x1 each occur in two invariants but are expected once. The result follows the table,
  // not first appearance: B precedes a because capitals sort first, and x comes after a although
  // it is met earlier. The constant's empty name is left out.
  const std::vector<SimpInv> invariants = {
      inv(kRelEq, {{"", 1}, {"ab", 1}, {"x1", 2}}),
      inv(kRelEq, {}),
      inv(kRelLeq, {{"B", 1}, {"a.b", -1}, {"x", 1}}),
      inv(kRelLeq, {{"", -4}, {"a", 3}, {"ab", 1}, {"x1", -1}}),
  };
  std::vector<std::string> got;
  for (const NameId name : collectVariables(kNames, invariants)) got.emplace_back(kNames[name]);
  EXPECT_EQ(got, (std::vector<std::string>{"B", "a", "a.b", "ab", "x", "x1"}));
}

// Both invariants hold z and a constant, so the header must declare z once and the constant not at
// all, giving four declarations: A, x, y and z.
const std::vector<SimpInv> kEqualityAndInequality = {
    inv(kRelEq, {{"", 3}, {"A", -1}, {"z", 1}}),
    inv(kRelLeq, {{"", 7}, {"x", -1}, {"y", -2}, {"z", -1}}),
};

TEST(RenderSmtLib, WholeTextInEveryMode) {
  struct Case {
    bool realMode;
    bool plainMode;
    std::vector<SimpInv> invariants;
    std::string text;
  };
  // Reals mode changes the logic, the declared sort and the form of the constants. Plain mode
  // leaves out the logic line, the blank line and the declarations with their lower bounds of
  // zero, so an empty list gives no text at all; otherwise the logic line and the blank line
  // remain even without variables.
  const Case kCases[] = {
      {false, false, kEqualityAndInequality,
       "(set-logic QF_LIA)\n"
       "\n"
       "(declare-fun A () Int) (assert (<= 0 A))\n"
       "(declare-fun x () Int) (assert (<= 0 x))\n"
       "(declare-fun y () Int) (assert (<= 0 y))\n"
       "(declare-fun z () Int) (assert (<= 0 z))\n"
       "(assert (= 0 (+ 3 (~ A) z)))\n"
       "(assert (<= 0 (+ 7 (~ x) (* (~ 2) y) (~ z))))\n"},
      {true, false, kEqualityAndInequality,
       "(set-logic QF_LRA)\n"
       "\n"
       "(declare-fun A () Real) (assert (<= 0.0 A))\n"
       "(declare-fun x () Real) (assert (<= 0.0 x))\n"
       "(declare-fun y () Real) (assert (<= 0.0 y))\n"
       "(declare-fun z () Real) (assert (<= 0.0 z))\n"
       "(assert (= 0.0 (+ 3.0 (~ A) z)))\n"
       "(assert (<= 0.0 (+ 7.0 (~ x) (* (~ 2) y) (~ z))))\n"},
      {false, true, kEqualityAndInequality,
       "(assert (= 0 (+ 3 (~ A) z)))\n"
       "(assert (<= 0 (+ 7 (~ x) (* (~ 2) y) (~ z))))\n"},
      {true, true, kEqualityAndInequality,
       "(assert (= 0.0 (+ 3.0 (~ A) z)))\n"
       "(assert (<= 0.0 (+ 7.0 (~ x) (* (~ 2) y) (~ z))))\n"},
      {false, false, {}, "(set-logic QF_LIA)\n\n"},
      {true, false, {}, "(set-logic QF_LRA)\n\n"},
      {false, true, {}, ""},
      {true, true, {}, ""},
      {false, false, {inv(kRelEq, {})}, "(set-logic QF_LIA)\n\n(assert (= 0 (+)))\n"},
      {false, false, {inv(kRelLeq, {{"a:b#c", 1}})},
       "(set-logic QF_LIA)\n\n(declare-fun a:b#c () Int) (assert (<= 0 a:b#c))\n(assert (<= 0 (+ a:b#c)))\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Options options{c.realMode, c.plainMode, false};
    EXPECT_EQ(renderSmtLib(options, kNames, c.invariants), c.text);
    std::string header;
    // The header and the assertions, rendered on their own, must join to exactly the same text, so
    // nothing may be added between the two parts.
    renderHeader(header, options, kNames, c.invariants);
    std::string assertions;
    renderAssertions(assertions, numberSuffix(c.realMode), kNames, c.invariants);
    EXPECT_EQ(header + assertions, c.text);
  }
}

// The joined text serves to check the content, the separate blocks to check sizes and count, and
// accept is the answer the sink gives to every block.
struct Streamed {
  std::string text;
  std::vector<std::string> blocks;
  bool accept = true;
};

// Copies the bytes before answering, so a refused block is recorded too and nothing depends on the
// view after the call returns.
bool record(void* context, std::string_view bytes) {
  auto& streamed = *static_cast<Streamed*>(context);
  streamed.text += bytes;
  streamed.blocks.emplace_back(bytes);
  return streamed.accept;
}

TEST(StreamSmtLib, SameTextInBlocksOfAnySize) {
  std::vector<SimpInv> invariants = kEqualityAndInequality;
  // These additions make cutting harder: an assertion without terms, the longest number a
  // coefficient can produce, and a 200-character name used in two assertions.
  invariants.push_back(inv(kRelEq, {}));
  invariants.push_back(inv(kRelLeq, {{"", kMin}, {"a.b", 5}, {kLongName, -1}, {"x1", -1}}));
  invariants.push_back(inv(kRelLeq, {{kLongName, 1}}));
  for (const Options options : {Options{false, false, false}, Options{true, true, false}}) {
    // The stream ends with one newline more than the string that renderSmtLib returns.
    const std::string whole = renderSmtLib(options, kNames, invariants) + "\n";
    // Size 0 lies below the minimum and is treated as kMinBlockSize, as the limit checked below
    // shows. One byte more than the minimum moves the cuts to other places in the text.
    for (const std::size_t blockSize : {std::size_t{0}, kMinBlockSize, kMinBlockSize + 1, std::size_t{100},
                                        std::size_t{1000}, kBlockSize}) {
      SCOPED_TRACE(blockSize);
      Streamed streamed;
      EXPECT_TRUE(streamSmtLib(options, kNames, invariants, {record, &streamed}, blockSize));
      EXPECT_EQ(streamed.text, whole);
      for (const std::string& block : streamed.blocks) {
        EXPECT_FALSE(block.empty());
        // A name too long for the block is passed on whole as its own block, so it alone may
        // exceed the limit.
        if (block != kLongName) {
          EXPECT_LE(block.size(), std::max(blockSize, kMinBlockSize));
        }
      }
      // Guards against a stream that ignores the block size and sends everything at once; with
      // larger blocks a handful is legitimate, so the count is not checked there.
      if (blockSize <= 100) {
        EXPECT_GT(streamed.blocks.size(), 4u);
      }
    }
  }
}

TEST(StreamSmtLib, StopsWhenTheSinkRefuses) {
  Streamed streamed;
  streamed.accept = false;
  // The smallest blocks are requested so that more output would follow the first one. Exactly one
  // recorded block shows that the sink is not called again after it returns false, not even for
  // the final newline.
  EXPECT_FALSE(streamSmtLib(Options{}, kNames, kEqualityAndInequality, {record, &streamed}, 0));
  EXPECT_EQ(streamed.blocks.size(), 1u);
}

}  // namespace
}  // namespace invelim
