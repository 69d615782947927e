// The grammar of one side of a relation: names, numbers, terms and sums.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "reader/facility.h"
#include "reader/records.h"

namespace invelim {

/// A stretch of the input, as byte offsets [begin, end).
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
};

/// One summand as read: its coefficient and its name (an empty span for the constant term).
struct InvTerm {
  Coef coef = 0;
  Span name;
};

/// What the sides of one input are parsed into: the flat buffer of terms and the names.
struct SideSink {
  std::vector<FlatTerm> terms;
  NameInterner names;
};

/// One name, labelled "symbol".
Outcome<Span> parseSymbol(const Text& t, std::size_t at);

/// One integer literal, its value taken modulo 2^32.
Outcome<Coef> parseNumber(const Text& t, std::size_t at);

/// One summand, labelled "term".
Outcome<InvTerm> parseTerm(const Text& t, std::size_t at);

/// One side, labelled "another term or 0"; its terms are appended to `sink.terms` in input order.
Outcome<Unit> parseSum(const Text& t, std::size_t at, SideSink& sink);

/// What may follow the first term of a side and its white space: "+" and a further side, or
/// nothing. Appends the further side's terms to `sink.terms`.
Outcome<Unit> parsePlusTail(const Text& t, std::size_t at, SideSink& sink);

}  // namespace invelim
