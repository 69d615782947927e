/*
 * Builds inputs in memory with a million terms, lines or digits and checks the parsed records
 * against values computed by arithmetic. Two of the tests then cut or extend the same text and
 * parse it again, so that error positions are checked far into an input as well. The references
 * named p point into r, which has to stay alive through the checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "reader_test_support.h"

namespace invelim {
namespace {

TEST(ReaderScale, SideOfAMillionTerms) {
  std::string text = "s = ";
  for (int i = 0; i < 1000000; ++i) {
    text += 'x';
    text += std::to_string(i % 1000);
    text += i + 1 < 1000000 ? " + " : "\n";
  }
  auto r = parseInv(text, "(stdin)");
  const auto& p = std::get<ParsedInput>(r);
  ASSERT_EQ(p.lines.size(), 1u);
  const LinExpr e = p.lines[0].expr;
  // 1000 distinct x names plus s. The side has no constant, so entry i carries id i + 1.
  ASSERT_EQ(e.size(), 1001u);
  for (std::size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(e[i].name, i + 1);
    EXPECT_EQ(e[i].coef, p.names[e[i].name] == "s" ? -1 : 1000);
  }
  // The same side cut off after its last "+" fails there, with the nested side's expectations.
  text.resize(text.size() - 1 - std::string("x999").size());
  // The whole text is one line of ASCII, so the column is its length plus one.
  EXPECT_EQ(test::errorOf(text), "\"(stdin)\" (line 1, column " + std::to_string(text.size() + 1) +
                                     "):\nunexpected end of input\nexpecting space or another term or 0");
}

TEST(ReaderScale, AMillionLines) {
  std::string text;
  for (int i = 0; i < 1000000; ++i) {
    text += "q.n";
    text += std::to_string(i % 5000);
    text += " <= ";
    text += std::to_string(i);
    text += '\n';
  }
  auto r = parseInv(text, "(stdin)");
  const auto& p = std::get<ParsedInput>(r);
  ASSERT_EQ(p.lines.size(), 1000000u);
  ASSERT_EQ(p.names.size(), 5001u);
  // Every line, in its place: a fault in batching or ordering shows wherever it falls.
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const InvLine line = p.lines[i];
    const std::string name = std::to_string(i % 5000).insert(0, "q.n");
    // The constant 0 of the first line is no entry.
    const std::size_t named = i == 0 ? 0 : 1;
    // The size test comes first, so the indexing after it stays in range.
    const bool right = line.typ == InvTyp::ILEQ && line.expr.size() == named + 1 &&
                       (i == 0 || line.expr[0] == Term{kConstantId, static_cast<Coef>(i)}) &&
                       line.expr[named].coef == -1 && p.names[line.expr[named].name] == name;
    // Counts every mismatch but reports the first alone, so a systematic fault does not print a
    // million messages.
    if (!right && wrong++ == 0) ADD_FAILURE() << "line " << i + 1 << " differs";
  }
  EXPECT_EQ(wrong, 0u);
  // An error on the last line is counted in lines.
  text += "x )";
  EXPECT_EQ(test::errorOf(text), "\"(stdin)\" (line 1000001, column 3):\nunexpected \")\"\n"
                                 "expecting space, + with another term, white space, \"=\", \":=\" or \"<=\"");
}

TEST(ReaderScale, LongNumberAndLongName) {
  const std::size_t digits = 1000000;
  std::uint32_t want = 0;  // 10^digits - 1 modulo 2^32
  {
    // Unsigned multiplication wraps modulo 2^32. As 10 has a factor 2, power is 0 after 32 rounds,
    // want becomes 4294967295, and the negated constant expected below is 0 - want = 1.
    std::uint32_t power = 1;
    for (std::size_t i = 0; i < digits; ++i) power *= 10u;
    want = power - 1u;
  }
  const std::string name(10000000, 'n');
  auto r = parseInv(name + " = -" + std::string(digits, '9'), "(stdin)");
  const auto& p = std::get<ParsedInput>(r);
  ASSERT_EQ(p.lines.size(), 1u);
  ASSERT_EQ(p.names.size(), 2u);
  EXPECT_EQ(p.names[1], name);
  EXPECT_EQ(p.lines[0].expr, (LinTerms{{kConstantId, static_cast<Coef>(0u - want)}, {1, -1}}));
}

}  // namespace
}  // namespace invelim
