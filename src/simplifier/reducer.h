// Eliminating the pivots from expressions, each expression visiting only the pivots it meets.
#pragma once

#include <vector>

#include "model/model.h"
#include "simplifier/pivots.h"

namespace invelim {

/// Every expression with the pivots eliminated, the last pivot of the list first; each pivot is
/// applied once, and a name brought in after its own pivot was applied stays.
std::vector<LinExpr> applyPivots(const std::vector<Pivot>& pivots, std::vector<LinExpr> exprs);

}  // namespace invelim
