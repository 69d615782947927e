#include "simplifier/linexpr.h"

#include <algorithm>
#include <cstdint>

#include "simplifier/wrap.h"

namespace invelim {

namespace {

// The exact absolute value; 2147483648 fits in 32 unsigned bits.
std::uint32_t absValue(Coef x) {
  const auto bits = static_cast<std::uint32_t>(x);
  return x < 0 ? 0U - bits : bits;
}

std::uint32_t gcd(std::uint32_t a, std::uint32_t b) {
  while (b != 0) {
    const std::uint32_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace

void addScaledInto(Coef ka, std::span<const Term> a, Coef kb, std::span<const Term> b,
                   LinExpr& out) {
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
LinExpr addLin(const LinExpr& a, const LinExpr& b) {
  LinExpr out;
  addScaledInto(1, a, 1, b, out);
  return out;
}

LinExpr subLin(const LinExpr& a, const LinExpr& b) {
  LinExpr out;
  addScaledInto(1, a, -1, b, out);
  return out;
}

LinExpr negateLin(LinExpr e) {
  for (Term& t : e) t.coef = wrapNeg(t.coef);
  return e;
}

LinExpr scaleLin(Coef n, LinExpr e) {
  for (Term& t : e) t.coef = wrapMul(n, t.coef);
  return e;
}

LinExpr reduceByGcd(LinExpr e) {
  std::uint32_t g = 0;
  for (const Term& t : e) {
    g = gcd(absValue(t.coef), g);
    if (g == 1) return e;
  }
  if (g == 0) return e;
  // Divided in 64 bits, so that -2147483648 with the divisor 2147483648 gives -1.
  const auto divisor = static_cast<std::int64_t>(g);
  for (Term& t : e) t.coef = static_cast<Coef>(static_cast<std::int64_t>(t.coef) / divisor);
  return e;
}

}  // namespace invelim
