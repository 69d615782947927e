/*
 * Runs five coefficient operations over a table of small expressions in brace notation. Each case
 * is turned into id-based terms through a Vocab built from its own operands, put through the one
 * operation it names, and turned back into text for comparison. That text keeps entries whose
 * coefficient is 0, so a case can tell a dropped name from one held with a zero.
 */
#include "simplifier/linexpr.h"

#include <gtest/gtest.h>

#include <string>

#include "simplifier/notation.h"

namespace invelim {
namespace {

using notation::braces;
using notation::Vocab;

enum class Op { Add, Sub, Neg, Scale, Reduce };

// Operands that an operation does not use are left as an empty b and n = 0.
struct Case {
  Op op;
  std::string a;
  std::string b;  // second operand of Add and Sub
  Coef n;         // factor of Scale
  std::string expected;
};

// Add and Sub drop a name whose two coefficients cancel, also by wrapping: -2147483648 twice sums
// to -4294967296, which is 0 modulo 2^32. Scale keeps such entries, so 65536 * 65536 leaves x: 0.
// Reduce divides by the gcd of the absolute values: for -2147483648 and 6 that is 2, giving
// -1073741824 and 3.
const Case kCases[] = {
    {Op::Add, "{10, x: 1}", "{-10, y: 2}", 0, "{x: 1, y: 2}"},
    {Op::Add, "{5, x: 1}", "{-5, x: -1}", 0, "{}"},
    {Op::Add, "{}", "{5, y: 2}", 0, "{5, y: 2}"},
    {Op::Add, "{5, y: 2}", "{}", 0, "{5, y: 2}"},
    {Op::Add, "{x: 2147483647}", "{x: 1}", 0, "{x: -2147483648}"},
    {Op::Add, "{x: -2147483648}", "{x: -2147483648}", 0, "{}"},
    {Op::Add, "{a: 1, c: 3}", "{b: 2, d: 4}", 0, "{a: 1, b: 2, c: 3, d: 4}"},
    // A name in one operand only is taken over, also with the coefficient 0.
    {Op::Add, "{x: 0, y: 1}", "{y: 1, z: 0}", 0, "{x: 0, y: 2, z: 0}"},
    {Op::Sub, "{x: 3}", "{y: 2}", 0, "{x: 3, y: -2}"},
    {Op::Sub, "{}", "{5, y: 2}", 0, "{-5, y: -2}"},
    {Op::Sub, "{4, x: 1, y: 2}", "{4, x: 1, y: 2}", 0, "{}"},
    {Op::Sub, "{x: -2147483648}", "{x: 1}", 0, "{x: 2147483647}"},
    {Op::Sub, "{}", "{x: -2147483648}", 0, "{x: -2147483648}"},
    {Op::Neg, "{3, x: -2147483648, y: -7}", "", 0, "{-3, x: -2147483648, y: 7}"},
    {Op::Neg, "{}", "", 0, "{}"},
    {Op::Scale, "{x: 65536, y: 1}", "", 65536, "{x: 0, y: 65536}"},
    {Op::Scale, "{2, x: -3}", "", -4, "{-8, x: 12}"},
    {Op::Scale, "{2, x: -3}", "", 0, "{0, x: 0}"},
    {Op::Scale, "{x: 1073741824}", "", 2, "{x: -2147483648}"},
    {Op::Reduce, "{10, x: 4, y: -6}", "", 0, "{5, x: 2, y: -3}"},
    {Op::Reduce, "{x: -5}", "", 0, "{x: -1}"},
    {Op::Reduce, "{x: 3, y: 5}", "", 0, "{x: 3, y: 5}"},
    {Op::Reduce, "{}", "", 0, "{}"},
    // The divisor comes from exact absolute values, -2147483648 included.
    {Op::Reduce, "{x: -2147483648, y: -2147483648}", "", 0, "{x: -1, y: -1}"},
    {Op::Reduce, "{x: -2147483648}", "", 0, "{x: -1}"},
    {Op::Reduce, "{x: -2147483648, y: 1073741824}", "", 0, "{x: -2, y: 1}"},
    {Op::Reduce, "{x: -2147483648, y: 6}", "", 0, "{x: -1073741824, y: 3}"},
    // Divisor 0: nothing is divided, the zero entries stay.
    {Op::Reduce, "{0, x: 0, y: 0}", "", 0, "{0, x: 0, y: 0}"},
    // Zero entries beside others are divided like them and stay.
    {Op::Reduce, "{x: 0, y: 4, z: -6}", "", 0, "{x: 0, y: 2, z: -3}"},
};

TEST(LinExpr, Operations) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.a + " " + c.b + " " + std::to_string(c.n));
    // Both operands go into one Vocab, because ids from different tables could not be matched.
    // braces throws on an empty string, hence the empty expression in its place.
    const Vocab v({braces(c.a), c.b.empty() ? notation::NamedExpr{} : braces(c.b)});
    const LinTerms a = v.expr(braces(c.a));
    const LinTerms b = c.b.empty() ? LinTerms{} : v.expr(braces(c.b));
    LinTerms got;
    switch (c.op) {
      case Op::Add: got = addLin(a, b); break;
      case Op::Sub: got = subLin(a, b); break;
      case Op::Neg: got = negateLin(a); break;
      case Op::Scale: got = scaleLin(c.n, a); break;
      case Op::Reduce: got = reduceByGcd(a); break;
    }
    EXPECT_EQ(v.show(got), c.expected);
  }
}

}  // namespace
}  // namespace invelim
