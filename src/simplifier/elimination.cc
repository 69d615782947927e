/*
 * Cancels a pivot's name from expressions by adding a multiple of its definition, chosen so that
 * the name's two coefficients sum to 0 and the merge drops it. elimVar looks up both coefficients
 * for combineInto; the definition must hold the name.
 */
#include "simplifier/elimination.h"

#include "simplifier/linexpr.h"
#include "simplifier/wrap.h"

namespace invelim {

void combineInto(Coef c, Coef v, std::span<const Term> d, const LinExpr& e, LinExpr& out) {
  if (v == c) return addScaledInto(1, e, -1, d, out);
  if (v == wrapNeg(c)) return addScaledInto(1, e, 1, d, out);
  // For c = -2147483648 the absolute value wraps to -2147483648 again, like every product here.
  const Coef a = c < 0 ? wrapNeg(c) : c;
  // With c = 2 and v = 3 the result is 2*e - 3*d, where the name gets 6 - 6 = 0.
  const Coef m = c > 0 ? wrapNeg(v) : v;
  addScaledInto(a, e, m, d, out);
  out = reduceByGcd(std::move(out));
}

LinExpr elimVar(const Pivot& pivot, LinExpr e) {
  const Term* v = findTerm(e, pivot.name);
  if (v == nullptr) return e;
  const LinExpr& d = *pivot.definition;
  LinExpr out;
  combineInto(findTerm(d, pivot.name)->coef, v->coef, d, e, out);
  return out;
}

std::vector<LinExpr> elimAll(const Pivot& pivot, std::vector<LinExpr> list) {
  for (LinExpr& e : list) e = elimVar(pivot, std::move(e));
  return list;
}

}  // namespace invelim
