// Whole runs on inputs at the limits: very long sides, names, numbers and chains, and unusual characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/run_process.h"

namespace invelim::test {
namespace {

using namespace std::string_literals;

// Every successful run here starts with this text; the rest of the output ends with an empty line.
const std::string kHeader = "(set-logic QF_LIA)\n\n";

std::string repeat(std::string_view unit, std::size_t times) {
  std::string text;
  text.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

// Compares with == inside EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch,
// and the longest output here is about 300 MB. The message gives the size and the first 200 bytes
// instead.
void expectRun(const std::string& input, const std::string& out) {
  RunResult r = runInvelim({}, input);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out == out) << "output of " << r.out.size() << " bytes differs; it starts with "
                            << r.out.substr(0, 200);
}

// The first x and 9999999 repeats make ten million terms, which must be gathered into one
// coefficient: the side becomes 10000000 x, and moving it across "<=" gives 0 <= 1 - 10000000 x.
TEST(Scale, SideOfTenMillionTerms) {
  std::string input = "x";
  input += repeat(" + x", 9999999);
  input += " <= 1\n";
  expectRun(input,
            kHeader + "(declare-fun x () Int) (assert (<= 0 x))\n(assert (<= 0 (+ 1 (* (~ 10000000) x))))\n\n");
}

// The output holds the name three times, twice in the declaration and once in the assertion. The
// input has no final line end, so the number 3 is ended by the end of input.
TEST(Scale, NameOfAHundredMillionCharacters) {
  std::string name(100000000, 'n');
  expectRun(name + " <= 3",
            kHeader + "(declare-fun " + name + " () Int) (assert (<= 0 " + name + "))\n(assert (<= 0 (+ 3 (~ " +
                name + "))))\n\n");
}

// The expected constant is the number modulo 2^32, read as a signed 32-bit value. The loop works
// in unsigned arithmetic, where wrapping is defined. Ten sevens, for example, would leave
// 3482810481, which reads as -812156815 and is written "(~ 812156815)".
TEST(Scale, NumberOfAMillionDigitsWrapsAround) {
  std::uint32_t value = 0;
  for (int i = 0; i < 1000000; ++i) value = value * 10u + 7u;
  auto constant = static_cast<std::int32_t>(value);
  // Widened before negation, since the negative of the smallest 32-bit value does not fit in 32
  // bits.
  std::string text = constant < 0 ? "(~ " + std::to_string(-static_cast<std::int64_t>(constant)) + ")"
                                  : std::to_string(constant);
  expectRun("x <= " + std::string(1000000, '7') + "\n",
            kHeader + "(declare-fun x () Int) (assert (<= 0 x))\n(assert (<= 0 (+ " + text + " (~ x))))\n\n");
}

// Equal invariants are not merged: the variable is declared once, but the assertion is written a
// million times.
TEST(Scale, MillionInvariantsOnOneLine) {
  expectRun(repeat("x <= 1 ", 1000000) + "\n",
            kHeader + "(declare-fun x () Int) (assert (<= 0 x))\n" + repeat("(assert (<= 0 (+ 1 (~ x))))\n", 1000000) +
                "\n");
}

TEST(Scale, ChainOfAHundredThousandDefinitions) {
  // v99999.x is eliminated first; each definition brings in the next lower name, whose pivot comes later.
  std::string input = "v99999.x <= 5\n";
  // Five padded digits keep text order equal to number order. A name such as "v99999.x" takes 8
  // characters and a terminating NUL, well within 16.
  char name[16], next[16];
  for (int i = 99999; i >= 1; --i) {
    std::snprintf(name, sizeof name, "v%05d.x", i);
    std::snprintf(next, sizeof next, "v%05d.x", i - 1);
    input.append(name).append(" := ").append(next).append(" + 1\n");
  }
  input += "v00000.x := y\n";
  // Following the chain down gives v99999.x = v00000.x + 99999 = y + 99999. With the bound 5 this
  // is 0 <= 5 - 99999 - y, hence the constant -99994. Only y is left to declare.
  expectRun(input, kHeader + "(declare-fun y () Int) (assert (<= 0 y))\n(assert (<= 0 (+ (~ 99994) (~ y))))\n\n");
}

TEST(Scale, MillionCommentLines) { expectRun(repeat("# a comment\n", 1000000), kHeader + "\n"); }

struct CharCase {
  const char* what;
  std::string input, out;
};

// Several rows show that a character's role depends on where it stands. A no-break space is
// skipped between tokens, but directly after x it becomes part of the name, as do \x0B and \x0C
// after y. The rows with NUL need the s suffix, because a plain literal converted to std::string
// would stop at the first NUL.
const CharCase kCharCases[] = {
    {"NUL inside a name and a comment", "a\0b <= 1 # c\0d\n"s,
     kHeader + "(declare-fun a\0b () Int) (assert (<= 0 a\0b))\n(assert (<= 0 (+ 1 (~ a\0b))))\n\n"s},
    {"white space outside names", "x \xE3\x80\x80<=\xC2\xA0\xE2\x80\x8Ay\x0B\x0C",
     kHeader + "(declare-fun x () Int) (assert (<= 0 x))\n(declare-fun y\x0B\x0C () Int) (assert (<= 0 y\x0B\x0C))\n"
               "(assert (<= 0 (+ (~ x) y\x0B\x0C)))\n\n"},
    {"no-break space ends no name", "x\xC2\xA0 <= y\n",
     kHeader + "(declare-fun x\xC2\xA0 () Int) (assert (<= 0 x\xC2\xA0))\n(declare-fun y () Int) (assert (<= 0 y))\n"
               "(assert (<= 0 (+ (~ x\xC2\xA0) y)))\n\n"},
    {"next line and line separator are name characters", "\xC2\x85 <= \xE2\x80\xA8\n",
     kHeader + "(declare-fun \xC2\x85 () Int) (assert (<= 0 \xC2\x85))\n(declare-fun \xE2\x80\xA8 () Int) (assert (<= 0 "
               "\xE2\x80\xA8))\n(assert (<= 0 (+ (~ \xC2\x85) \xE2\x80\xA8)))\n\n"},
    {"lone CR separates", "x <= 1\ry <= 2\r",
     kHeader + "(declare-fun x () Int) (assert (<= 0 x))\n(declare-fun y () Int) (assert (<= 0 y))\n"
               "(assert (<= 0 (+ 1 (~ x))))\n(assert (<= 0 (+ 2 (~ y))))\n\n"},
    {"CR LF line ends", "# c\r\nx <= 1\r\n",
     kHeader + "(declare-fun x () Int) (assert (<= 0 x))\n(assert (<= 0 (+ 1 (~ x))))\n\n"},
    {"byte-order mark is a name character", "\xEF\xBB\xBFx <= 1\n",
     kHeader + "(declare-fun \xEF\xBB\xBFx () Int) (assert (<= 0 \xEF\xBB\xBFx))\n(assert (<= 0 (+ 1 (~ \xEF\xBB\xBFx))))\n\n"},
};

TEST(Characters, EveryClassInNamesCommentsAndWhiteSpace) {
  for (const auto& c : kCharCases) {
    SCOPED_TRACE(c.what);
    expectRun(c.input, c.out);
  }
}

// report holds only the part that differs between rows; the test adds the program name, the
// "(stdin)" source and the closing parenthesis.
struct ErrorCase {
  std::string input, report;
};

// Every way an input can end too early, without a final line end.
const ErrorCase kEndCases[] = {
    {"x", "(line 1, column 2):\nunexpected end of input\nexpecting white space, + with another term, \"=\", \":=\" or \"<=\""},
    {"x ", "(line 1, column 3):\nunexpected end of input\nexpecting space, + with another term, white space, \"=\", \":=\" or \"<=\""},
    {"x <", "(line 1, column 3):\nunexpected end of input\nexpecting \"<=\""},
    {"x :", "(line 1, column 3):\nunexpected end of input\nexpecting \":=\""},
    {"x =", "(line 1, column 4):\nunexpected end of input\nexpecting white space or another term or 0"},
    {"x = y +", "(line 1, column 8):\nunexpected end of input\nexpecting white space or another term or 0"},
    {"x = 2 *", "(line 1, column 8):\nunexpected end of input\nexpecting white space or symbol"},
    {"x = -", "(line 1, column 6):\nunexpected end of input\nexpecting digit"},
    {"x = 2 * y z", "(line 1, column 12):\nunexpected end of input\nexpecting white space, + with another term, \"=\", \":=\" or \"<=\""},
};

// The column is usually one past the last character, as in "x =" with column 4. A half-written
// relation is reported where it starts: "x <" gives column 3, the place of "<" itself.
TEST(Errors, InputEndingTooEarly) {
  for (const auto& c : kEndCases) {
    SCOPED_TRACE(c.input);
    RunResult r = runInvelim({}, c.input);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "invelim: user error (\"(stdin)\" " + c.report + ")\n");
    EXPECT_EQ(r.status, 1);
  }
}

}  // namespace
}  // namespace invelim::test
