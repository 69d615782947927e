// Arithmetic on whole linear expressions, with 32-bit wrap-around of the coefficients.
#pragma once

#include <algorithm>
#include <span>

#include "model/model.h"

namespace invelim {

/// The entry of `name` in e, or null when e does not hold it.
inline const Term* findTerm(std::span<const Term> e, NameId name) {
  // Most expressions are a handful of terms: searched from the front, they need no bisection.
  constexpr std::size_t kLinear = 16;
  if (e.size() <= kLinear) {
    for (const Term& t : e) {
      if (t.name >= name) return t.name == name ? &t : nullptr;
    }
    return nullptr;
  }
  const auto it = std::lower_bound(e.begin(), e.end(), name,
                                   [](const Term& t, NameId n) { return t.name < n; });
  return it == e.end() || it->name != name ? nullptr : &*it;
}

/// The sum a + b; a name in both whose coefficients add up to 0 is left out.
LinTerms addLin(LinExpr a, LinExpr b);

/// The difference a - b; a name in both whose coefficients are equal is left out.
LinTerms subLin(LinExpr a, LinExpr b);

/// Every coefficient of e negated.
LinTerms negateLin(LinTerms e);

/// Every coefficient of e multiplied by n; no entry is left out, even one whose product is 0.
LinTerms scaleLin(Coef n, LinTerms e);

/// out = ka*a + kb*b (not a or b): a name in both is left out at 0, one in one operand kept.
void addScaledInto(Coef ka, std::span<const Term> a, Coef kb, std::span<const Term> b,
                   LinTerms& out);

/// Every coefficient of e divided by the divisor of their absolute values; e itself when it is 0.
LinTerms reduceByGcd(LinTerms e);

}  // namespace invelim
