// Elimination of one dotted name from expressions through its definition.
#pragma once

#include <span>
#include <vector>

#include "model/model.h"
#include "simplifier/pivots.h"

namespace invelim {

/// e with the pivot's name eliminated through the pivot's definition; e unchanged when it does
/// not hold the name.
LinExpr elimVar(const Pivot& pivot, LinExpr e);

/// out = e combined with the definition d so that a name with the coefficient c in d and v in e
/// cancels, as elimVar does it; reuses out's storage, which must not be e or d.
void combineInto(Coef c, Coef v, std::span<const Term> d, const LinExpr& e, LinExpr& out);

/// elimVar of the pivot applied to every expression of the list, in order.
std::vector<LinExpr> elimAll(const Pivot& pivot, std::vector<LinExpr> list);

}  // namespace invelim
