// The simplifier's entry: eliminates the dotted quantities through their definitions.
#pragma once

#include <vector>

#include "model/model.h"
#include "simplifier/pivots.h"

namespace invelim {

/// Every expression with the pivots eliminated, the last pivot of the list first; each pivot is
/// applied once, and a name brought in after its own pivot was applied stays.
std::vector<LinExpr> applyPivots(const std::vector<Pivot>& pivots, std::vector<LinExpr> exprs);

/// The dotted names held by the reduced equalities and inequalities, each once, ascending.
std::vector<NameId> leftoverVars(const DotCounts& dots, const std::vector<LinExpr>& equalities,
                                 const std::vector<LinExpr>& inequalities);

/// The definitions that hold a name of `leftover` (ascending ids), in order and as read.
std::vector<LinExpr> neededDefs(std::vector<LinExpr> definitions,
                                const std::vector<NameId>& leftover);

/// The simplified equalities, then the definitions still needed, then the simplified
/// inequalities, each group in input order. `names` is the table the lines' ids refer to.
std::vector<SimpInv> ostrel(const NameTable& names, std::vector<InvLine> lines);

}  // namespace invelim
