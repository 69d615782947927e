// Splitting the parsed lines by kind and choosing the dotted names to eliminate.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace invelim {

/// The parsed lines' expressions, split by kind, each list in input order.
struct SplitLines {
  std::vector<LinExpr> equalities;
  std::vector<LinExpr> definitions;
  std::vector<LinExpr> inequalities;
};

/// One dotted name to eliminate and its definition, in the list it was chosen from.
struct Pivot {
  NameId name;
  const LinExpr* definition;
};

/// The dot count of every name of a table, indexed by id.
using DotCounts = std::vector<std::uint32_t>;

/// The lines' expressions, moved into the list of their kind.
SplitLines splitByTyp(std::vector<InvLine> lines);

/// The number of "." characters in a name.
std::uint32_t dotCount(std::string_view name);

/// The dot count of every name of `names`, indexed by id.
DotCounts dotCounts(const NameTable& names);

/// Each dotted name a definition holds, with the last one holding it, by dot count, then name.
std::vector<Pivot> choosePivots(const DotCounts& dots, const std::vector<LinExpr>& definitions);

}  // namespace invelim
