// Elimination of one dotted name from expressions through its definition, on whole values.
#pragma once

#include <vector>

#include "model/model.h"
#include "simplifier/pivots.h"

namespace invelim {

/// e with the pivot's name eliminated through its definition; a copy of e when it lacks the name.
LinTerms elimVar(const Pivot& pivot, LinExpr e);

/// elimVar of the pivot applied to every expression of the list, in order.
std::vector<LinTerms> elimAll(const Pivot& pivot, std::vector<LinTerms> list);

}  // namespace invelim
