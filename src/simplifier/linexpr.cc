#include "simplifier/linexpr.h"

#include <algorithm>
#include <cstdint>

#include "simplifier/wrap.h"

namespace invelim {

void addScaledInto(Coef ka, std::span<const Term> a, Coef kb, std::span<const Term> b,
                   LinTerms& out) {
  // Sized for the longest result and cut down at the end: the loop then writes through a
  // pointer instead of checking the capacity for every term.
  out.resize(a.size() + b.size());
  Term* o = out.data();
  auto i = a.begin();
  auto j = b.begin();
  while (i != a.end() && j != b.end()) {
    if (i->name < j->name) {
      *o++ = {i->name, wrapMul(ka, i->coef)};
      ++i;
    } else if (j->name < i->name) {
      *o++ = {j->name, wrapMul(kb, j->coef)};
      ++j;
    } else {
      const Coef c = wrapAdd(wrapMul(ka, i->coef), wrapMul(kb, j->coef));
      if (c != 0) *o++ = {i->name, c};
      ++i;
      ++j;
    }
  }
  for (; i != a.end(); ++i) *o++ = {i->name, wrapMul(ka, i->coef)};
  for (; j != b.end(); ++j) *o++ = {j->name, wrapMul(kb, j->coef)};
  out.resize(static_cast<std::size_t>(o - out.data()));
}

// a - b is a + (-1)*b exactly, wrap-around included.
LinTerms addLin(LinExpr a, LinExpr b) {
  LinTerms out;
  addScaledInto(1, a, 1, b, out);
  return out;
}

LinTerms subLin(LinExpr a, LinExpr b) {
  LinTerms out;
  addScaledInto(1, a, -1, b, out);
  return out;
}

LinTerms negateLin(LinTerms e) {
  for (Term& t : e) t.coef = wrapNeg(t.coef);
  return e;
}

LinTerms scaleLin(Coef n, LinTerms e) {
  for (Term& t : e) t.coef = wrapMul(n, t.coef);
  return e;
}

LinTerms reduceByGcd(LinTerms e) {
  std::uint32_t g = 0;
  for (const Term& t : e) {
    g = gcd(absValue(t.coef), g);
    if (g == 1) return e;
  }
  if (g == 0) return e;
  for (Term& t : e) t.coef = divideExact(t.coef, g);
  return e;
}

}  // namespace invelim
