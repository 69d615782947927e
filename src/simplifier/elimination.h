// Elimination of one dotted name from expressions through its definition, on whole values.
#pragma once

#include <vector>

#include "model/model.h"
#include "simplifier/pivots.h"

namespace invelim {

/// e with the pivot's name eliminated through its definition; e itself when it lacks the name.
LinExpr elimVar(const Pivot& pivot, LinExpr e);

/// elimVar of the pivot applied to every expression of the list, in order.
std::vector<LinExpr> elimAll(const Pivot& pivot, std::vector<LinExpr> list);

}  // namespace invelim
