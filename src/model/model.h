// The values that pass between the reader, the simplifier and the writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace invelim {

/// The kind of a parsed invariant: "=", ":=" or "<=".
enum class InvTyp : std::uint8_t { Invariant, IDefinition, ILEQ };

/// A coefficient: a signed 32-bit integer; all arithmetic on it wraps around.
using Coef = std::int32_t;

/// Index of a variable name in a NameTable. Ids are ordered like the names they stand for.
using NameId = std::uint32_t;

/// The id of the empty name, which holds the constant term.
inline constexpr NameId kConstantId = 0;

/// One entry of a linear expression.
struct Term {
  NameId name;
  Coef coef;
  friend bool operator==(const Term&, const Term&) = default;
};

/// A linear expression: an ordered map from name to coefficient, held as terms sorted by
/// ascending name id, each id at most once. The constant term, under the empty name, comes first.
using LinExpr = std::vector<Term>;

/// The variable names of one input, each once, sorted ascending by byte (that is, by character
/// code in UTF-8), a proper prefix first. names[0] is always the empty name.
struct NameTable {
  std::vector<std::string> names;
  const std::string& operator[](NameId id) const { return names[id]; }
  std::size_t size() const { return names.size(); }
};

/// One parsed invariant: right side minus left side, and its kind.
struct InvLine {
  LinExpr expr;
  InvTyp typ;
  friend bool operator==(const InvLine&, const InvLine&) = default;
};

/// The reader's result: the names it met and one InvLine per invariant, in input order.
struct ParsedInput {
  NameTable names;
  std::vector<InvLine> lines;
};

/// The relation texts of a simplified invariant.
inline constexpr std::string_view kRelEq = "=";
inline constexpr std::string_view kRelLeq = "<=";

/// One simplified invariant: 0 stands in relation `rel` ("=" or "<=") to `expr`.
struct SimpInv {
  LinExpr expr;
  std::string_view rel;
  friend bool operator==(const SimpInv&, const SimpInv&) = default;
};

/// The command-line switches.
struct Options {
  bool realMode = false;
  bool plainMode = false;
  bool usageRequested = false;
};

}  // namespace invelim
