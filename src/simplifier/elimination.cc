/*
 * Cancels a pivot's name by adding a multiple of its definition to an expression that holds the
 * name.
 */
#include "simplifier/elimination.h"

#include "simplifier/linexpr.h"
#include "simplifier/wrap.h"

namespace invelim {

LinTerms elimVar(const Pivot& pivot, LinExpr e) {
  const Term* held = findTerm(e, pivot.name);
  if (held == nullptr) return LinTerms(e.begin(), e.end());
  const LinExpr d = pivot.definition;
  const Coef v = held->coef;
  // Relies on the definition holding its own pivot's name, as choosePivots ensures.
  const Coef c = findTerm(d, pivot.name)->coef;
  if (v == c) return subLin(e, d);
  if (v == wrapNeg(c)) return addLin(e, d);
  // For c = -2147483648 the absolute value wraps to -2147483648 again, like every product here.
  const Coef a = c < 0 ? wrapNeg(c) : c;
  // The sign makes a*v + m*c zero: v = 6 and c = -4 give a = 4, m = 6 and 24 - 24.
  const Coef m = c > 0 ? wrapNeg(v) : v;
  return reduceByGcd(addLin(scaleLin(a, LinTerms(e.begin(), e.end())), scaleLin(m, LinTerms(d.begin(), d.end()))));
}

std::vector<LinTerms> elimAll(const Pivot& pivot, std::vector<LinTerms> list) {
  for (LinTerms& e : list) e = elimVar(pivot, e);
  return list;
}

}  // namespace invelim
