/*
 * Builds SMT-LIB text by appending to a string the caller owns; nothing here clears it, so pieces
 * can follow one another. An assertion is opened with its relation, takes its terms one by one and
 * is closed, and each term looks up its name by id in the table. The streaming template of the
 * header is built from the same pieces, and the overload that returns a string runs that template.
 */
#include "smtlib/smtlib.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace invelim {

namespace {

// The magnitude is taken in unsigned arithmetic so that -2147483648 has one too.
std::uint32_t magnitude(Coef coef) {
  const auto bits = static_cast<std::uint32_t>(coef);
  // For -5 the bits are 4294967291, and 0 minus that wraps to 5.
  return coef < 0 ? 0u - bits : bits;
}

void appendDecimal(std::string& out, std::uint32_t value) {
  // Ten digits hold the largest value, 4294967295, so to_chars cannot run out of room; it writes
  // no terminator, hence the explicit length below.
  char digits[10];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

void renderConstant(std::string& out, std::string_view suffix, Coef coef) {
  if (coef < 0) out += "(~ ";
  appendDecimal(out, magnitude(coef));
  out += suffix;
  if (coef < 0) out += ')';
}

void renderTerm(std::string& out, std::string_view suffix, const NameTable& names, Term term) {
  if (term.name == kConstantId) {
    renderConstant(out, suffix, term.coef);
    return;
  }
  const std::string& name = names[term.name];
  // Coefficients 1, -1, 3 and -3 of x give x, (~ x), (* 3 x) and (* (~ 3) x); the suffix is not
  // added to them, even in reals mode.
  if (term.coef == 1) {
    out += name;
  } else if (term.coef == -1) {
    out += "(~ ";
    out += name;
    out += ')';
  } else {
    out += term.coef < 0 ? "(* (~ " : "(* ";
    appendDecimal(out, magnitude(term.coef));
    out += term.coef < 0 ? ") " : " ";
    out += name;
    out += ')';
  }
}

void renderAssertionOpen(std::string& out, std::string_view suffix, std::string_view rel) {
  out += "(assert (";
  out += rel;
  out += " 0";
  out += suffix;
  out += " (+";
}

void renderAssertionClose(std::string& out) { out += ")))\n"; }

void renderAssertion(std::string& out, std::string_view suffix, const NameTable& names, const SimpInv& invariant) {
  renderAssertionOpen(out, suffix, invariant.rel);
  for (const Term& term : invariant.expr) {
    out += ' ';
    renderTerm(out, suffix, names, term);
  }
  renderAssertionClose(out);
}

void renderAssertions(std::string& out, std::string_view suffix, const NameTable& names,
                      const std::vector<SimpInv>& invariants) {
  for (const SimpInv& invariant : invariants) renderAssertion(out, suffix, names, invariant);
}

std::vector<NameId> collectVariables(const NameTable& names, const std::vector<SimpInv>& invariants) {
  // Indexed by id, so the id of every term must be below names.size().
  std::vector<bool> seen(names.size(), false);
  for (const SimpInv& invariant : invariants)
    for (const Term& term : invariant.expr) seen[term.name] = true;
  std::vector<NameId> ids;
  // Scanning the marks by index gives ascending ids without sorting; starting at 1 leaves out id
  // 0.
  for (std::size_t id = 1; id < seen.size(); ++id)
    if (seen[id]) ids.push_back(static_cast<NameId>(id));
  return ids;
}

void renderDeclaration(std::string& out, std::string_view suffix, std::string_view sort, std::string_view name) {
  out += "(declare-fun ";
  out += name;
  out += " () ";
  out += sort;
  out += ") (assert (<= 0";
  out += suffix;
  out += ' ';
  out += name;
  out += "))\n";
}

void renderHeader(std::string& out, const Options& options, const NameTable& names,
                  const std::vector<SimpInv>& invariants) {
  if (options.plainMode) return;
  out += logicLine(options.realMode);
  out += "\n\n";
  const std::string_view suffix = numberSuffix(options.realMode);
  const std::string_view sort = sortName(options.realMode);
  for (const NameId id : collectVariables(names, invariants)) renderDeclaration(out, suffix, sort, names[id]);
}

std::string renderSmtLib(const Options& options, const NameTable& names,
                         const std::vector<SimpInv>& invariants) {
  std::string out;
  // No string can outgrow this limit, so the flush callback is never called and the whole text
  // stays in `out`.
  renderSmtLib(options, names, invariants, out, [](std::string&) { return true; },
               std::numeric_limits<std::size_t>::max());
  return out;
}

}  // namespace invelim
