/*
 * Pins the exact wording and position of syntax errors. The table tests send an input through
 * errorOf, which parses it and renders the error, and compare the whole string, so a change in the
 * order of expectations fails as surely as a wrong column. DisplayRules and Literals skip the
 * parser: they build messages or characters by hand and check only how these are rendered.
 */
#include <gtest/gtest.h>

#include <string>

#include "reader_test_support.h"

namespace invelim {
namespace {

using test::errorOf;

// An input and its whole expected error text, position line included.
struct Case {
  const char* input;
  const char* text;
};

// The head of a syntax error at line 1 with the given column text.
#define AT(line, col) "\"(stdin)\" (line " #line ", column " #col "):\n"

// The two lists differ in order as well as content. This one applies when a character stands where
// the relation should be, after white space was read.
const char* const kAfterName = "expecting space, + with another term, white space, \"=\", \":=\" or \"<=\"";
// Applies when the input stops right after the name or number: "space" is absent, since no white
// space had begun, and "white space" comes first.
const char* const kAfterNameEnd = "expecting white space, + with another term, \"=\", \":=\" or \"<=\"";

// Columns start at 1 and a tab moves on to column 9, 17 and so forth: in "x\t<" it goes from
// column 2 to 9, where "<" stands. A fixed text is reported at its start but names the character
// that broke it, so "x < y" gives column 3 and the space from column 4. Where a side or a name is
// missing, "white space" is expected if none was read yet and "space" if some was, as "x <=" and
// "x <= " show.
const Case kCases[] = {
    // Fixed texts report where they began.
    {"x < y", AT(1, 3) "unexpected \" \"\nexpecting \"<=\""},
    {"x\t<", AT(1, 9) "unexpected end of input\nexpecting \"<=\""},
    {"x <\ty", AT(1, 3) "unexpected \"\\t\"\nexpecting \"<=\""},
    {"x :- y", AT(1, 3) "unexpected \"-\"\nexpecting \":=\""},
    {"x <", AT(1, 3) "unexpected end of input\nexpecting \"<=\""},
    {"x : = y", AT(1, 3) "unexpected \" \"\nexpecting \":=\""},
    {"0 + x = 1", AT(1, 3) "unexpected \"+\"\nexpecting space, white space, \"=\", \":=\" or \"<=\""},
    {"0 x", AT(1, 3) "unexpected \"x\"\nexpecting space, white space, \"=\", \":=\" or \"<=\""},
    // A missing side.
    {"x <=", AT(1, 5) "unexpected end of input\nexpecting white space or another term or 0"},
    {"x <= ", AT(1, 6) "unexpected end of input\nexpecting space or another term or 0"},
    {"x =", AT(1, 4) "unexpected end of input\nexpecting white space or another term or 0"},
    {"x = ", AT(1, 5) "unexpected end of input\nexpecting space or another term or 0"},
    {"x = y +", AT(1, 8) "unexpected end of input\nexpecting white space or another term or 0"},
    {"x = y + ", AT(1, 9) "unexpected end of input\nexpecting space or another term or 0"},
    {"x = y +\n", AT(2, 1) "unexpected end of input\nexpecting space or another term or 0"},
    {"x = (y)", AT(1, 5) "unexpected \"(\"\nexpecting space or another term or 0"},
    {"x = # c\n y", AT(1, 5) "unexpected \"#\"\nexpecting space or another term or 0"},
    // A missing name after "*".
    {"x = 2 * (", AT(1, 9) "unexpected \"(\"\nexpecting space or symbol"},
    {"2 * 3 = x", AT(1, 5) "unexpected \"3\"\nexpecting space or symbol"},
    {"2 *3 = x", AT(1, 4) "unexpected \"3\"\nexpecting white space or symbol"},
    {"x = 2 * -y", AT(1, 9) "unexpected \"-\"\nexpecting space or symbol"},
    {"x = 2 * * y", AT(1, 9) "unexpected \"*\"\nexpecting space or symbol"},
    {"x = 2 * 0", AT(1, 9) "unexpected \"0\"\nexpecting space or symbol"},
    // A hyphen-minus needs a digit.
    {"x = -", AT(1, 6) "unexpected end of input\nexpecting digit"},
    {"x = - y", AT(1, 6) "unexpected \" \"\nexpecting digit"},
    {"x <= - * y", AT(1, 7) "unexpected \" \"\nexpecting digit"},
    // No item begins: the end-of-input check reports a character literal.
    {")", AT(1, 1) "unexpected ')'\nexpecting white space, a new invariant, comment line starting with # or end of input"},
    {"  (", AT(1, 3) "unexpected '('\nexpecting space, a new invariant, comment line starting with # or end of input"},
    {" )", AT(1, 2) "unexpected ')'\nexpecting space, a new invariant, comment line starting with # or end of input"},
    {"x <= 3 )", AT(1, 8) "unexpected ')'\nexpecting a new invariant, comment line starting with # or end of input"},
    {"x = y\n\n  |", AT(3, 3) "unexpected '|'\nexpecting a new invariant, comment line starting with # or end of input"},
    {"x = y )", AT(1, 7) "unexpected ')'\nexpecting a new invariant, comment line starting with # or end of input"},
    {"x = y\n)", AT(2, 1) "unexpected ')'\nexpecting a new invariant, comment line starting with # or end of input"},
    {"# c\n*", AT(2, 1) "unexpected '*'\nexpecting a new invariant, comment line starting with # or end of input"},
    // Columns count characters, not bytes.
    {"\xC3\xA9\t<", AT(1, 9) "unexpected end of input\nexpecting \"<=\""},
    {"\xE2\x82\xAC\xE2\x82\xAC < y", AT(1, 4) "unexpected \" \"\nexpecting \"<=\""},
};

// A missing relation after a side that ended in a name or number: the same expectations.
struct NameCase {
  const char* input;
  // The position line, made with AT.
  const char* head;
  // Already quoted and escaped as the message shows it, or the bare words for the end of input.
  const char* unexpected;
  // Chooses kAfterNameEnd over kAfterName.
  bool atEnd;
};

// Several errors stand further right than expected because a new invariant may begin without a
// line break. In "x = y = z" the second "=" is read as the name that opens another invariant, so
// the relation is missed at "z" in column 9. Likewise "0" ends its side in "x = 0 + y", which
// makes "+" a name and "y" the surprise. "x=1" is one name, so its error is at the end, column 4.
const NameCase kNameCases[] = {
    {"x", AT(1, 2), "end of input", true},
    {"x y", AT(1, 3), "\"y\"", false},
    {"x \x01 y", AT(1, 3), "\"\\SOH\"", false},
    {"x \xC3\xA9 y", AT(1, 3), "\"\\233\"", false},
    {"x \" y", AT(1, 3), "\"\\\"\"", false},
    {"x \x7F y", AT(1, 3), "\"\\DEL\"", false},
    {"x \\ y", AT(1, 3), "\"\\\\\"", false},
    {"x \xFF y", AT(1, 3), "\"\\255\"", false},
    {"a = b c", AT(1, 8), "end of input", true},
    {"x\t\t= y z", AT(1, 22), "end of input", true},
    {"x=1", AT(1, 4), "end of input", true},
    {"y = 5x", AT(1, 7), "end of input", true},
    {"x - y = 1", AT(1, 3), "\"-\"", false},
    {"x\n)", AT(2, 1), "\")\"", false},
    {"x # c\n= y", AT(1, 3), "\"#\"", false},
    {"x = y = z", AT(1, 9), "\"z\"", false},
    {"x = 0 + y", AT(1, 9), "\"y\"", false},
};

TEST(ReaderErrors, WholeTexts) {
  for (const Case& c : kCases) {
    if (c.text == nullptr) continue;
    // Names the input in a failure, since the loop goes on through the rest of the table.
    SCOPED_TRACE(c.input);
    EXPECT_EQ(errorOf(c.input), c.text);
  }
}

TEST(ReaderErrors, MissingRelationAfterName) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.input);
    const std::string want = std::string(c.head) + "unexpected " + c.unexpected + "\n" +
                             (c.atEnd ? kAfterNameEnd : kAfterName);
    EXPECT_EQ(errorOf(c.input), want);
  }
}

TEST(ReaderErrors, DisplayRules) {
  using K = MessageKind;
  struct Display {
    std::vector<ErrorMessage> messages;
    const char* text;
  };
  // The order in which messages were added matters little across kinds but does within one. Only
  // the first unexpected input is shown, an UnexpectedItem takes its place if present, and an
  // empty one reads "end of input". Expectations keep their order, lose empty and repeated
  // entries, and join with commas and a last "or": a, "", b, a, c gives "a, b or c". No messages
  // at all gives "unknown parse error", while a lone empty expectation leaves just the position.
  const Display kDisplays[] = {
      {{}, "\"f\" (line 2, column 7):unknown parse error"},
      {{{K::ExpectedItem, "b"}, {K::UnexpectedInput, "\"x\""}, {K::UnexpectedInput, "\"y\""}},
       "\"f\" (line 2, column 7):\nunexpected \"x\"\nexpecting b"},
      {{{K::UnexpectedInput, ""}, {K::UnexpectedInput, "\"y\""}},
       "\"f\" (line 2, column 7):\nunexpected end of input"},
      {{{K::UnexpectedInput, "\"x\""}, {K::UnexpectedItem, "'x'"}, {K::ExpectedItem, "a"}},
       "\"f\" (line 2, column 7):\nunexpected 'x'\nexpecting a"},
      {{{K::ExpectedItem, "a"}, {K::ExpectedItem, ""}, {K::ExpectedItem, "b"}, {K::ExpectedItem, "a"},
        {K::ExpectedItem, "c"}},
       "\"f\" (line 2, column 7):\nexpecting a, b or c"},
      {{{K::ExpectedItem, "a"}, {K::ExpectedItem, "b"}}, "\"f\" (line 2, column 7):\nexpecting a or b"},
      {{{K::ExpectedItem, ""}}, "\"f\" (line 2, column 7):"},
  };
  for (const Display& d : kDisplays) {
    SCOPED_TRACE(d.text);
    EXPECT_EQ(syntaxErrorText(SyntaxError{TextPosition{"f", 2, 7}, d.messages}), d.text);
  }
}

TEST(ReaderErrors, Literals) {
  struct Lit {
    char32_t code;
    const char* string;
    const char* character;
  };
  // Each quote is escaped only inside its own kind of literal: 34 in the string form, 39 in the
  // character form. Control characters get their names or short escapes, and codes above 127 are
  // written in decimal, so 0x10FFFF becomes \1114111.
  const Lit kLits[] = {
      {0, "\"\\NUL\"", "'\\NUL'"},    {6, "\"\\ACK\"", "'\\ACK'"},   {7, "\"\\a\"", "'\\a'"},
      {13, "\"\\r\"", "'\\r'"},       {14, "\"\\SO\"", "'\\SO'"},    {15, "\"\\SI\"", "'\\SI'"},
      {31, "\"\\US\"", "'\\US'"},     {32, "\" \"", "' '"},          {34, "\"\\\"\"", "'\"'"},
      {39, "\"'\"", "'\\''"},         {92, "\"\\\\\"", "'\\\\'"},    {126, "\"~\"", "'~'"},
      {127, "\"\\DEL\"", "'\\DEL'"},  {160, "\"\\160\"", "'\\160'"}, {233, "\"\\233\"", "'\\233'"},
      {0x10FFFF, "\"\\1114111\"", "'\\1114111'"},
  };
  for (const Lit& l : kLits) {
    // The cast makes the trace show the code as a number.
    SCOPED_TRACE(static_cast<unsigned>(l.code));
    EXPECT_EQ(stringLiteral(l.code), l.string);
    EXPECT_EQ(charLiteral(l.code), l.character);
  }
}

// Columns reveal how the bytes were grouped: two stray \x80 bytes count as two characters and put
// "<" in column 4, while a complete four-byte sequence counts as one and puts it in column 3. The
// cut-off \xE2\x82 is reported by its first byte, 226.
TEST(ReaderErrors, AnyBytesGiveAnErrorOrLines) {
  // Truncated and stray UTF-8 sequences read as characters of their byte value.
  const Case kBytes[] = {
      {"x \xE2\x82", AT(1, 3) "unexpected \"\\226\"\n" "expecting space, + with another term, white space, \"=\", \":=\" or \"<=\""},
      {"\x80\x80 <", AT(1, 4) "unexpected end of input\nexpecting \"<=\""},
      {"\xF0\x9F\x98\x80 <", AT(1, 3) "unexpected end of input\nexpecting \"<=\""},
  };
  for (const Case& c : kBytes) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(errorOf(c.input), c.text);
  }
}

}  // namespace
}  // namespace invelim
