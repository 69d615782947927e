// Shared helpers of the reader tests and the fuzz target: parse a text, show the result as one
// string, and read it by the scanner and by the parsing facility alone.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "reader/reader.h"
#include "reader/scan.h"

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

// The names of a table, by id.
inline std::vector<std::string> namesOf(const NameTable& names) {
  std::vector<std::string> out;
  for (NameId id = 0; id < names.size(); ++id) out.emplace_back(names[id]);
  return out;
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
      if (t.name != kConstantId) out.append(p.names[t.name]).append(": ");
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

// What a reading gives: whether it accepted, and then its names and lines, else its error text.
struct Reading {
  bool ok = false;
  std::vector<std::string> names;
  InvStore lines;
  std::string error;
  friend bool operator==(const Reading&, const Reading&) = default;
};

// The scanner's reading; when it rejects, the error that parseInv reports (found by the parser
// from the item where the scanner stopped), or "accepted" should the parser accept after all.
inline Reading viaScanner(std::string_view text) {
  SideSink sink;
  InvStore lines;
  if (!scanItems(textOf(text), sink, lines).ok) return {false, {}, {}, errorOf(text)};
  ParsedInput p = finishRecords(sink.names, std::move(lines));
  return {true, namesOf(p.names), std::move(p.lines), {}};
}

// The reading of the parsing facility alone.
inline Reading viaFacility(std::string_view text) {
  auto r = parseInvByFacility(text, "(stdin)");
  if (auto* e = std::get_if<SyntaxError>(&r)) return {false, {}, {}, syntaxErrorText(*e)};
  auto& p = std::get<ParsedInput>(r);
  return {true, namesOf(p.names), std::move(p.lines), {}};
}

}  // namespace invelim::test
