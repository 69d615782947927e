/*
 * Calls normalizeAndCheck and runOnInput directly, without starting the program. The first edits
 * its string in place, turning CR LF into LF, and returns the line and column of the first
 * ill-formed UTF-8 sequence, or nothing. The second gets a limit of two distinct names, so that a
 * one-line input can exceed it. Tables drive the tests, and a trace ties a failure to its row.
 */
#include "app/input.h"

#include <gtest/gtest.h>

#include <string>

#include "app/frame.h"

namespace invelim {
namespace {

struct LineEndCase {
  std::string in, out;
};

// A CR goes only when the next byte is LF, in a single pass: "\r\r\n\n\r" loses its second CR and
// becomes "\r\n\n\r", and the CR LF formed by this stays.
const LineEndCase kLineEndCases[] = {
    {"", ""},
    {"a\r\nb\r\n", "a\nb\n"},
    {"a\rb\r", "a\rb\r"},
    {"\r\r\n\n\r", "\r\n\n\r"},
    {"x = y\r\n\r\n", "x = y\n\n"},
    // Around and across the eight-byte steps, and multi-byte characters moved down after a CR.
    {"0123456\r\n89abcdef\r\n", "0123456\n89abcdef\n"},
    {"01234567\r\n9abcdefgh", "01234567\n9abcdefgh"},
    {"\r\n\xC3\xA9\xE2\x82\xAC 0123456789abcdef\xF0\x9F\x98\x80\r", "\n\xC3\xA9\xE2\x82\xAC 0123456789abcdef\xF0\x9F\x98\x80\r"},
};

TEST(NormalizeAndCheck, OnlyCrBeforeLfGoes) {
  // Copies the row, because the call rewrites c.in and the table is const.
  for (auto c : kLineEndCases) {
    SCOPED_TRACE(c.in);
    EXPECT_FALSE(normalizeAndCheck(c.in).has_value());
    EXPECT_EQ(c.in, c.out);
  }
}

// Positions count from 1; valid rows hold 0, which is not compared. Columns count characters, not
// bytes: in "\t\xC3\xA9\xFF" the tab leads to column 9, the two-byte character takes it, and the
// bad byte is at 10.
struct Utf8Case {
  const char* what;
  std::string text;
  bool valid;
  std::int64_t line, column;
};

const Utf8Case kUtf8Cases[] = {
    {"empty", "", true, 0, 0},
    {"ascii and every sequence length", "x \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true, 0, 0},
    {"byte-order mark and NUL", std::string("\xEF\xBB\xBFx\0y", 6), true, 0, 0},
    {"bad continuation", "\xE2\x82\x41", false, 1, 1},
    {"stray continuation", "ab\x80", false, 1, 3},
    {"overlong two bytes", "\xC0\xAF", false, 1, 1},
    {"overlong three bytes", "\xE0\x80\xAF", false, 1, 1},
    {"overlong four bytes", "\xF0\x80\x80\xAF", false, 1, 1},
    {"surrogate", "x\xED\xA0\x80", false, 1, 2},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, 1, 1},
    {"F5 lead byte", "\xF5\x80\x80\x80", false, 1, 1},
    {"truncated at the end", "x = \xE2\x82", false, 1, 5},
    {"after lines, a tab and multibyte characters", "a\nb\n\t\xC3\xA9\xFF", false, 3, 10},
    {"lone CR counts one column", "\r\xFF", false, 1, 2},
    {"CR LF counts as one line end", "a\r\nb\r\n\r\nc\xFF", false, 4, 2},
    {"CR before the bad byte stays", "ab\r\xFF\r\n", false, 1, 4},
    {"found after the ASCII fast path", "0123456789abcdef\xFF", false, 1, 17},
    {"after CR LF pairs in and across words", "0123456\r\n89\r\nbcdef0123456789\xFF", false, 3, 16},
    {"in a syntax error's place", "x < \xFF y", false, 1, 5},
};

TEST(NormalizeAndCheck, ReportsTheFirstIllFormedSequence) {
  for (const auto& c : kUtf8Cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.text;
    auto bad = normalizeAndCheck(text);
    ASSERT_EQ(bad.has_value(), !c.valid);
    if (bad) {
      EXPECT_EQ(bad->line, c.line);
      EXPECT_EQ(bad->column, c.column);
    }
  }
}

TEST(RunOnInput, TooManyNamesIsReportedWithTheLimitAndNoOutput) {
  struct Case {
    std::string input;
    int status;
    std::string report;
  };
  // With a limit of two, c is the third name and is refused. The last row also exceeds the limit,
  // but its syntax error is what must be reported.
  const Case kCases[] = {
      {"a = b + a\n", 0, ""},
      {"a = b + c\n", 1, "prog: input too large: more than 2 distinct names\n"},
      {"a = b + c )\n", 1,
       "prog: user error (\"(stdin)\" (line 1, column 11):\nunexpected ')'\n"
       "expecting a new invariant, comment line starting with # or end of input)\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    BlockWriter out(-1);
    const RunOutcome r = runOnInput("prog", Options{}, c.input, out, ReaderLimits{2});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.report, c.report);
    // Output must exist exactly when the status is 0.
    EXPECT_EQ(out.captured().empty(), c.status != 0);
  }
}

}  // namespace
}  // namespace invelim
