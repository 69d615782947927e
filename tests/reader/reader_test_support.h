// Shared helpers of the reader tests: parse a text and show the result as one string.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "reader/reader.h"

namespace invelim::test {

// The syntax error text of `input`, or "accepted".
inline std::string errorOf(std::string_view input) {
  auto r = parseInv(input, "(stdin)");
  if (auto* e = std::get_if<SyntaxError>(&r)) return syntaxErrorText(*e);
  return "accepted";
}

inline const char* kindName(InvTyp t) {
  switch (t) {
    case InvTyp::Invariant: return "Invariant";
    case InvTyp::IDefinition: return "IDefinition";
    case InvTyp::ILEQ: return "ILEQ";
  }
  return "?";
}

// Each InvLine as "Kind {constant, name: coef, ...}" on a line of its own.
inline std::string show(const ParsedInput& p) {
  std::string out;
  for (const InvLine& line : p.lines) {
    out += kindName(line.typ);
    out += " {";
    for (std::size_t i = 0; i < line.expr.size(); ++i) {
      if (i > 0) out += ", ";
      const Term& t = line.expr[i];
      if (t.name != kConstantId) out += p.names[t.name] + ": ";
      out += std::to_string(t.coef);
    }
    out += "}\n";
  }
  return out;
}

// The lines of `input`, or its syntax error text.
inline std::string linesOf(std::string_view input) {
  auto r = parseInv(input, "(stdin)");
  if (auto* e = std::get_if<SyntaxError>(&r)) return syntaxErrorText(*e);
  return show(std::get<ParsedInput>(r));
}

}  // namespace invelim::test
