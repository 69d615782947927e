// Test helper: writes expressions and invariants in brace and line notation and shows results
// the same way, so that cases read like "{10, x: -1}" and "a.b := 2*x + 1".
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/model.h"
#include "simplifier/pivots.h"

namespace invelim::notation {

/// One entry by name.
struct Named {
  std::string name;
  Coef coef;
};

/// An expression by names, in name order.
using NamedExpr = std::vector<Named>;

/// A number of the notation, wrapped to 32 bits.
inline Coef number(std::string_view text) {
  const long long wide = std::stoll(std::string(text));
  return static_cast<Coef>(static_cast<std::uint32_t>(static_cast<unsigned long long>(wide)));
}

/// Splits `text` at every occurrence of `sep`.
inline std::vector<std::string_view> split(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> parts;
  for (std::size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep)) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + sep.size());
  }
  parts.push_back(text);
  return parts;
}

/// "{10, x: -1, y: 0}": entries in name order, the constant as a bare number; "{}" is empty.
inline NamedExpr braces(std::string_view text) {
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') throw std::invalid_argument("braces");
  text = text.substr(1, text.size() - 2);
  NamedExpr out;
  if (text.empty()) return out;
  for (std::string_view entry : split(text, ", ")) {
    const std::size_t colon = entry.find(": ");
    if (colon == std::string_view::npos)
      out.push_back({"", number(entry)});
    else
      out.push_back({std::string(entry.substr(0, colon)), number(entry.substr(colon + 2))});
  }
  return out;
}

/// "2*a.b + 1 <= y": sides of terms joined by " + ", a term being a number, a name or
/// number*name; the expression is the right side minus the left side, zero entries dropped.
inline std::pair<NamedExpr, InvTyp> invariant(std::string_view line) {
  const std::pair<std::string_view, InvTyp> relations[] = {
      {" := ", InvTyp::IDefinition}, {" <= ", InvTyp::ILEQ}, {" = ", InvTyp::Invariant}};
  for (const auto& [rel, typ] : relations) {
    const std::vector<std::string_view> sides = split(line, rel);
    if (sides.size() != 2) continue;
    std::map<std::string, std::uint32_t> sum;
    for (int side = 0; side < 2; ++side) {
      for (std::string_view term : split(sides[static_cast<std::size_t>(side)], " + ")) {
        std::string name(term);
        Coef coef = 1;
        if (const std::size_t star = term.find('*'); star != std::string_view::npos) {
          coef = number(term.substr(0, star));
          name = std::string(term.substr(star + 1));
        } else if (!term.empty() && (std::isdigit(static_cast<unsigned char>(term[0])) || term[0] == '-')) {
          coef = number(term);
          name.clear();
        }
        auto& c = sum[name];
        c = side == 1 ? c + static_cast<std::uint32_t>(coef) : c - static_cast<std::uint32_t>(coef);
      }
    }
    NamedExpr out;
    for (const auto& [name, c] : sum)
      if (c != 0) out.push_back({name, static_cast<Coef>(c)});
    return {out, typ};
  }
  throw std::invalid_argument("invariant");
}

/// The names of some expressions as one NameTable, with the conversions both ways.
class Vocab {
 public:
  explicit Vocab(const std::vector<NamedExpr>& exprs) {
    names_.push_back("");
    for (const NamedExpr& e : exprs)
      for (const Named& t : e) names_.push_back(t.name);
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
    table_ = NameTable::fromSorted(names_);
  }

  const NameTable& table() const { return table_; }

  NameId id(std::string_view name) const {
    const auto it = std::lower_bound(names_.begin(), names_.end(), name);
    if (it == names_.end() || *it != name) throw std::invalid_argument("unknown name");
    return static_cast<NameId>(it - names_.begin());
  }

  LinTerms expr(const NamedExpr& e) const {
    LinTerms out;
    for (const Named& t : e) out.push_back({id(t.name), t.coef});
    std::sort(out.begin(), out.end(), [](const Term& a, const Term& b) { return a.name < b.name; });
    return out;
  }

  std::string show(LinExpr e) const {
    std::string out = "{";
    for (const Term& t : e) {
      if (out.size() > 1) out += ", ";
      if (t.name != kConstantId) out.append(table_[t.name]).append(": ");
      out += std::to_string(t.coef);
    }
    return out + "}";
  }

  std::string show(const std::vector<LinTerms>& list) const {
    std::string out;
    for (const LinTerms& e : list) out += (out.empty() ? "" : ", ") + show(e);
    return out;
  }

  std::string show(const ExprList& list) const {
    std::string out;
    list.forEach([&](LinExpr e) { out += (out.empty() ? "" : ", ") + show(e); });
    return out;
  }

  std::string show(const SimpStore& result) const { return show(result.list()); }

  std::string show(const std::vector<SimpInv>& result) const {
    std::string out;
    for (const SimpInv& s : result)
      out += (out.empty() ? "(" : ", (") + show(s.expr) + ", \"" + std::string(s.rel) + "\")";
    return out;
  }

 private:
  std::vector<std::string> names_;
  NameTable table_;
};

/// Input lines in line notation, as the InvLines of one NameTable.
struct Lines {
  explicit Lines(const std::vector<std::string>& text) : vocab(parse(text)) {
    for (const std::string& line : text) {
      auto [e, typ] = invariant(line);
      lines.push_back(InvLine{vocab.expr(e), typ});
    }
  }
  Vocab vocab;
  InvStore lines;

 private:
  static std::vector<NamedExpr> parse(const std::vector<std::string>& text) {
    std::vector<NamedExpr> all;
    for (const std::string& line : text) all.push_back(invariant(line).first);
    return all;
  }
};

}  // namespace invelim::notation
