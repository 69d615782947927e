#include "simplifier/elimination.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simplifier/notation.h"

namespace invelim {
namespace {

using notation::braces;
using notation::Vocab;

struct Case {
  std::string name;        // the pivot's name
  std::string definition;  // its definition
  std::string target;
  std::string expected;
};

const Case kCases[] = {
    // v equals c: the definition is subtracted.
    {"q.len", "{q.len: -1, x: 1, y: 1}", "{10, q.len: -1}", "{10, x: -1, y: -1}"},
    {"a.b", "{a.b: -1, z: 1}", "{a.b: -1, z: 1}", "{}"},
    // ... and the result is not divided.
    {"a.b", "{a.b: -1, z: 1}", "{a.b: -1, y: 2, z: 3}", "{y: 2, z: 2}"},
    // v is the negation of c: the definition is added.
    {"a.b", "{a.b: -1, z: 1}", "{a.b: 1, w: -1}", "{w: -1, z: 1}"},
    // Otherwise, c negative: target times -c, definition times v.
    {"a.b", "{a.b: -1, z: 1}", "{a.b: -2, y: 1}", "{y: 1, z: -2}"},
    {"a.b", "{5, a.b: -1, z: 1}", "{a.b: -2, y: 1}", "{-10, y: 1, z: -2}"},
    // Otherwise, c positive: target times c, definition times -v; then divided by the gcd.
    {"p.q", "{p.q: 2, x: -1, y: 1}", "{p.q: -3, w: 1}", "{w: 2, x: -3, y: 3}"},
    {"p.q", "{p.q: 2, x: -1}", "{p.q: -4, y: 1}", "{x: -2, y: 1}"},
    // A scaled combination that is empty: no division.
    {"a.b", "{a.b: -1, z: 1}", "{a.b: -2, z: 2}", "{}"},
    // The name is not held: unchanged, other dotted names included.
    {"a.b", "{a.b: -1, z: 1}", "{3, c.d: 2, x: -1}", "{3, c.d: 2, x: -1}"},
    // c = -2147483648 = v: subtracted, not added.
    {"a.b", "{a.b: -2147483648, z: 1}", "{a.b: -2147483648, y: 1}", "{y: 1, z: -1}"},
    // c = -2147483648 otherwise: -c wraps to -2147483648 and the definition is scaled by v.
    {"a.b", "{a.b: -2147483648, z: 1}", "{a.b: 1, y: 1}", "{y: -2147483648, z: 1}"},
    {"a.b", "{a.b: -2147483648, z: 3}", "{a.b: 2, y: 1}", "{y: -1073741824, z: 3}"},
    // A zero entry is a name like any other: v = 0, m = 0, the definition's names come in as 0.
    {"a.b", "{a.b: -1, y: 1, z: 1}", "{a.b: 0, x: -1}", "{x: -1, y: 0, z: 0}"},
    // Products that all wrap to 0: g = 0, nothing divided, the zero entries stay.
    {"a.b", "{a.b: 65536, z: 65536}", "{a.b: 131072, y: 65536}", "{y: 0, z: 0}"},
};

TEST(ElimVar, CancelsTheNameAsTheCoefficientsDecide) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.definition + " " + c.target);
    const Vocab v({braces(c.definition), braces(c.target)});
    const LinTerms d = v.expr(braces(c.definition));
    EXPECT_EQ(v.show(elimVar({v.id(c.name), d}, v.expr(braces(c.target)))), c.expected);
  }
}

TEST(ElimAll, EveryElementInPlace) {
  const Vocab v({braces("{a.b: -1, z: 1}"), braces("{3, x: 1}")});
  const LinTerms d = v.expr(braces("{a.b: -1, z: 1}"));
  const Pivot p{v.id("a.b"), d};
  EXPECT_TRUE(elimAll(p, {}).empty());
  const std::vector<LinTerms> list = {v.expr(braces("{a.b: -1, z: 1}")), v.expr(braces("{3, x: 1}")),
                                     v.expr(braces("{}")), v.expr(braces("{a.b: 1}"))};
  EXPECT_EQ(v.show(elimAll(p, list)), "{}, {3, x: 1}, {}, {z: 1}");
}

}  // namespace
}  // namespace invelim
