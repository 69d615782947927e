// The simplifier's entry: eliminates the dotted quantities through their definitions.
#pragma once

#include <vector>

#include "model/model.h"

namespace invelim {

/// The simplified equalities, then the definitions still needed, then the simplified
/// inequalities, each group in input order. `names` is the table the lines' ids refer to.
std::vector<SimpInv> ostrel(const NameTable& names, std::vector<InvLine> lines);

}  // namespace invelim
