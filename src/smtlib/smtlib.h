// The SMT-LIB 2 text of a list of simplified invariants.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace invelim {

/// The text behind the digits of constants and of the 0 of comparisons: ".0" in reals mode, else empty.
constexpr std::string_view numberSuffix(bool realMode) { return realMode ? ".0" : ""; }

/// The sort of the declared variables: "Real" in reals mode, else "Int".
constexpr std::string_view sortName(bool realMode) { return realMode ? "Real" : "Int"; }

/// The logic line, without its line end.
constexpr std::string_view logicLine(bool realMode) {
  return realMode ? "(set-logic QF_LRA)" : "(set-logic QF_LIA)";
}

/// Appends the constant term with coefficient `coef`: its digits and `suffix`, negated with "(~ " when negative.
void renderConstant(std::string& out, std::string_view suffix, Coef coef);

/// Appends one entry of a sum: the constant term for the empty name, else the name with its coefficient.
void renderTerm(std::string& out, std::string_view suffix, const NameTable& names, Term term);

/// Appends the start of an assertion line up to and including the "(+" of its sum.
void renderAssertionOpen(std::string& out, std::string_view suffix, std::string_view rel);

/// Appends the end of an assertion line: the three closing parentheses and the line end.
void renderAssertionClose(std::string& out);

/// Appends one assertion line, with its line end.
void renderAssertion(std::string& out, std::string_view suffix, const NameTable& names, const SimpInv& invariant);

/// Appends the assertion lines of the whole list, in list order.
void renderAssertions(std::string& out, std::string_view suffix, const NameTable& names,
                      const std::vector<SimpInv>& invariants);

/// The ids of the names that occur in the invariants, each once, ascending, without the empty name.
std::vector<NameId> collectVariables(const NameTable& names, const std::vector<SimpInv>& invariants);

/// Appends one declaration line with the variable's non-negativity assertion and the line end.
void renderDeclaration(std::string& out, std::string_view suffix, std::string_view sort, std::string_view name);

/// Appends the header: nothing in plain mode, else the logic line, an empty line and the declarations.
void renderHeader(std::string& out, const Options& options, const NameTable& names,
                  const std::vector<SimpInv>& invariants);

/// The whole output text, without the final line end.
std::string renderSmtLib(const Options& options, const NameTable& names,
                         const std::vector<SimpInv>& invariants);

/// The same text, appended to `out` in pieces: whenever `out` has grown past `blockSize` bytes,
/// `flush(out)` is called, which empties `out` and returns false to stop the rendering early.
/// What is left in `out` at the end is not flushed.
template <class Flush>
void renderSmtLib(const Options& options, const NameTable& names,
                  const std::vector<SimpInv>& invariants, std::string& out, Flush&& flush,
                  std::size_t blockSize = std::size_t{1} << 20) {
  // Checked after every declaration and every term, so that neither many lines nor one long line
  // make the buffer grow much beyond the block size.
  const auto keepGoing = [&]() -> bool { return out.size() <= blockSize || flush(out); };
  const std::string_view suffix = numberSuffix(options.realMode);
  if (!options.plainMode) {
    out += logicLine(options.realMode);
    out += "\n\n";
    const std::string_view sort = sortName(options.realMode);
    for (const NameId id : collectVariables(names, invariants)) {
      renderDeclaration(out, suffix, sort, names[id]);
      if (!keepGoing()) return;
    }
  }
  for (const SimpInv& invariant : invariants) {
    renderAssertionOpen(out, suffix, invariant.rel);
    for (const Term& term : invariant.expr) {
      out += ' ';
      renderTerm(out, suffix, names, term);
      if (!keepGoing()) return;
    }
    renderAssertionClose(out);
    if (!keepGoing()) return;
  }
}

}  // namespace invelim
