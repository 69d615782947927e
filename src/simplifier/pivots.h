// Splitting the parsed lines by kind and choosing the dotted names to eliminate.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace invelim {

/// The parsed lines' expressions, split by kind, each list in input order, over the lines' store.
struct SplitLines {
  ExprList equalities;
  ExprList definitions;
  ExprList inequalities;
};

/// One dotted name to eliminate and its definition, in the list it was chosen from.
struct Pivot {
  NameId name;
  LinExpr definition;
};

/// The dot count of every name of a table, indexed by id.
using DotCounts = std::vector<std::uint32_t>;

/// The lines' expressions in the list of their kind, as views into `lines`.
SplitLines splitByTyp(const InvStore& lines);

/// The number of "." characters in a name.
std::uint32_t dotCount(std::string_view name);

/// The dot count of every name of `names`, indexed by id.
DotCounts dotCounts(const NameTable& names);

/// Each dotted name a definition holds, with the last one holding it, by dot count, then name.
std::vector<Pivot> choosePivots(const DotCounts& dots, const ExprList& definitions);

}  // namespace invelim
