/*
 * Parses small texts and compares the resulting lines, rendered as strings, with what each case
 * expects, which pins how sides are read, summed, wrapped and stored. The table-driven test goes
 * through linesOf, which turns a parse into one string, or into the error text if the input is
 * rejected. A second test looks at the name table and the raw ids, which the rendered form hides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reader/records.h"
#include "reader_test_support.h"

namespace invelim {
namespace {

using test::linesOf;

// An input and the string linesOf must return for it: one row per invariant, closed by a newline,
// and an empty string when the input holds just white space and comments.
struct Case {
  const char* input;
  const char* lines;
};

// Entries show in id order, so the constant, whose name is empty, comes first and the rest follow
// by bytes. Coefficients are right side minus left: 3 + x <= 5 + x leaves 5 - 3 = 2 and drops x,
// whose sum is 0. Sums are taken modulo 2^32 and read as signed, so 4294967297 becomes 1.
const Case kCases[] = {
    // Whole inputs.
    {"", ""},
    {"\n\n  # c\n\t# d\n", ""},
    {"#", ""},
    {"# c\nq.len := x + y # d\nq.len <= 10", "IDefinition {q.len: -1, x: 1, y: 1}\nILEQ {10, q.len: -1}\n"},
    {"a = b c <= 2*d # done", "Invariant {a: -1, b: 1}\nILEQ {c: -1, d: 2}\n"},
    {"total =\na + b\n+ 3", "Invariant {3, a: 1, b: 1, total: -1}\n"},
    {"x = y#c", "Invariant {x: -1, y#c: 1}\n"},
    {"x = 2# c", "Invariant {2, x: -1}\n"},
    {"x = 1 # note", "Invariant {1, x: -1}\n"},
    {"x = 1#note", "Invariant {1, x: -1}\n"},
    {"x\n<=\n y", "ILEQ {x: -1, y: 1}\n"},
    {"x :=y", "IDefinition {x: -1, y: 1}\n"},
    {"z = x + 0 + = 1", "Invariant {x: 1, z: -1}\nInvariant {1, +: -1}\n"},
    {"a = b\n# c\na = b", "Invariant {a: -1, b: 1}\nInvariant {a: -1, b: 1}\n"},
    // Sides.
    {"0 = 0", "Invariant {}\n"},
    {"x = 0", "Invariant {x: -1}\n"},
    {"x + 0 = y", "Invariant {x: -1, y: 1}\n"},
    {"x + \ny = 1", "Invariant {1, x: -1, y: -1}\n"},
    {"+5 = x", "Invariant {+5: -1, x: 1}\n"},
    {"x+y = 1", "Invariant {1, x+y: -1}\n"},
    {"a*b <= 3", "ILEQ {3, a*b: -1}\n"},
    {"y = 2*x+y", "Invariant {x+y: 2, y: -1}\n"},
    {"3<=x", "ILEQ {-3, x: 1}\n"},
    {"x*2 = 1", "Invariant {1, x*2: -1}\n"},
    {"y = 2 *x + 2* z + 2*w", "Invariant {w: 2, x: 2, y: -1, z: 2}\n"},
    {"z = x + -1*y", "Invariant {x: 1, y: -1, z: -1}\n"},
    {"y = -5*x + -5", "Invariant {-5, x: -5, y: -1}\n"},
    {"x = -007 + -05", "Invariant {-12, x: -1}\n"},
    {"x\xC2\xA0 = 1", "Invariant {1, x\xC2\xA0: -1}\n"},
    {"x \xC2\xA0= 1", "Invariant {1, x: -1}\n"},
    {"x\xE2\x80\xA8 = \xE2\x80\x80\x31", "Invariant {1, x\xE2\x80\xA8: -1}\n"},
    {"x\x0B\x0C = 1", "Invariant {1, x\x0B\x0C: -1}\n"},
    // Summing per name, right side minus left side.
    {"x + x = 1 + 2", "Invariant {3, x: -2}\n"},
    {"x + 2*y <= 10", "ILEQ {10, x: -1, y: -2}\n"},
    {"x + x = 2 * x", "Invariant {}\n"},
    {"x = x", "Invariant {}\n"},
    {"3 + x <= 5 + x", "ILEQ {2}\n"},
    {"x + 1 = 1", "Invariant {x: -1}\n"},
    {"y = -0*x", "Invariant {y: -1}\n"},
    // Wrap-around.
    {"y = 2147483648", "Invariant {-2147483648, y: -1}\n"},
    {"y = -2147483649", "Invariant {2147483647, y: -1}\n"},
    {"y = 4294967296", "Invariant {y: -1}\n"},
    {"y = 4294967297", "Invariant {1, y: -1}\n"},
    {"y = 99999999999999999999", "Invariant {1661992959, y: -1}\n"},
    {"-2147483648*y = 0", "Invariant {y: -2147483648}\n"},
    {"x = 2147483647 + 1", "Invariant {-2147483648, x: -1}\n"},
    {"-2147483648*x + -2147483648*x = y", "Invariant {y: 1}\n"},
    // Lines of more than a few terms.
    {"a + b + c + d + e + f + g + h + i = i + h + g + f + e + d + c + b + a", "Invariant {}\n"},
    {"a + b + c + d + e + f + g + h + i = i + h + g + f + e + d + c + b + 2*a",
     "Invariant {a: 1}\n"},
    {"q + p + a + b + c + d + e + f + g = f + g + c + d + e + a + b + x",
     "Invariant {p: -1, q: -1, x: 1}\n"},
};

TEST(ReaderRecords, Lines) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(linesOf(c.input), c.lines);
  }
}

TEST(ReaderRecords, NameTableIsSortedBytewiseWithTheEmptyNameFirst) {
  auto r = parseInv("b = a\nB <= \xC3\xA9 + ab + a\n", "(stdin)");
  const auto& p = std::get<ParsedInput>(r);
  // Bytes compare as unsigned, which puts 0xC3 after the letters, and B (0x42) comes before a
  // (0x61).
  EXPECT_EQ(test::namesOf(p.names), (std::vector<std::string>{"", "B", "a", "ab", "b", "\xC3\xA9"}));
  // Ids count up through the sorted names; id 4 is b, which the second line does not use.
  EXPECT_EQ(p.lines[1].expr, (LinTerms{{1, -1}, {2, 1}, {3, 1}, {5, 1}}));
  auto none = parseInv("# only a comment", "(stdin)");
  // Id 0 belongs to the constant, so its empty name is in the table even when no invariant was
  // read.
  EXPECT_EQ(test::namesOf(std::get<ParsedInput>(none).names), std::vector<std::string>{""});
}

}  // namespace
}  // namespace invelim
