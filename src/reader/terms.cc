#include "reader/terms.h"

#include <string_view>

namespace invelim {

namespace {

constexpr auto plusSign = label(Expect::PlusWithAnotherTerm, fixedText(Expect::TextPlus, "+"));

// Folds one more digit into a value modulo 2^32.
constexpr void addDigit(std::uint32_t& acc, char32_t d) {
  acc = acc * 10u + static_cast<std::uint32_t>(d - U'0');
}

// The digits after the first one, labelled "digit", folded into `first`.
constexpr auto moreDigits(std::uint32_t first) { return label(Expect::Digit, many(digit, first, addDigit)); }

constexpr auto numberParser = [](const Text& t, std::size_t at) { return parseNumber(t, at); };
constexpr auto symbolParser = [](const Text& t, std::size_t at) { return parseSymbol(t, at); };

// Interns a term's name and appends the term to the buffer.
void appendTerm(const Text& t, const InvTerm& term, SideSink& sink) {
  const std::string_view name(reinterpret_cast<const char*>(t.data) + term.name.begin,
                              term.name.end - term.name.begin);
  sink.terms.push_back(FlatTerm{sink.names.intern(name), term.coef});
}

// The first part of a side: a term and its white space (`more`: a plus tail may follow), or the
// whole side "0" and its white space, or the side's failure.
struct SumStart {
  Outcome<Unit> out;
  bool more = false;
};

SumStart parseSumStart(const Text& t, std::size_t at, SideSink& sink) {
  const Outcome<InvTerm> term = parseTerm(t, at);
  if (term.ok) {
    appendTerm(t, term.value, sink);
    return {andThen(term, t, whiteSpace), true};
  }
  // parseSum's choice and label for the case that no term was read.
  auto termFailure = [&term](const Text&, std::size_t) { return fail<Unit>(term.error, term.consumed); };
  auto zero = then(fixedText(Expect::TextZero, "0"), whiteSpace);
  return {label(Expect::AnotherTermOrZero, orElse(termFailure, zero))(t, at), false};
}

}  // namespace

Outcome<Span> parseSymbol(const Text& t, std::size_t at) {
  constexpr auto symbol =
      label(Expect::Symbol, then(satisfy(isSymbolStart), skipMany(satisfy(isSymbolRest))));
  const Outcome<Unit> r = symbol(t, at);
  return withValue(r, Span{at, r.pos});
}

Outcome<Coef> parseNumber(const Text& t, std::size_t at) {
  constexpr auto number = sequence(satisfy(isNumberStart), [](char32_t first) {
    return [first](const Text& tt, std::size_t pos) {
      if (first != U'-') return moreDigits(static_cast<std::uint32_t>(first - U'0'))(tt, pos);
      // A hyphen-minus needs at least one digit after it.
      constexpr auto negative = sequence(digit, [](char32_t d) {
        return mapValue(moreDigits(static_cast<std::uint32_t>(d - U'0')),
                        [](std::uint32_t v) { return 0u - v; });
      });
      return negative(tt, pos);
    };
  });
  const Outcome<std::uint32_t> r = number(t, at);
  return withValue(r, static_cast<Coef>(r.value));
}

Outcome<InvTerm> parseTerm(const Text& t, std::size_t at) {
  constexpr auto numberTerm = sequence(numberParser, [](Coef n) {
    return then(whiteSpace,
                orElse(then(fixedText(Expect::TextStar, "*"),
                            then(whiteSpace, mapValue(symbolParser, [n](Span s) { return InvTerm{n, s}; }))),
                       pure(InvTerm{n, Span{}})));
  });
  constexpr auto symbolTerm = mapValue(symbolParser, [](Span s) { return InvTerm{1, s}; });
  return label(Expect::Term, orElse(numberTerm, symbolTerm))(t, at);
}

// parseSum is term, white space, parsePlusTail, white space, or "0" and white space, and
// parsePlusTail is "+", white space, parseSum, white space, or nothing. Both are unrolled into
// loops here so that a side of any length takes constant stack.
Outcome<Unit> parseSum(const Text& t, std::size_t at, SideSink& sink) {
  const SumStart start = parseSumStart(t, at, sink);
  if (!start.more) return start.out;
  Outcome<Unit> r = andThen(start.out, t, [&sink](const Text& tt, std::size_t pos) {
    return parsePlusTail(tt, pos, sink);
  });
  return andThen(r, t, whiteSpace);
}

Outcome<Unit> parsePlusTail(const Text& t, std::size_t at, SideSink& sink) {
  std::size_t depth = 0;      // sides nested after a "+"
  ParseError afterPlus;       // pending error of the innermost "+" and its white space
  Outcome<Unit> inner;        // outcome of the innermost nested side
  Outcome<Unit> head;         // a nested side's term and white space
  std::size_t pos = at;
  for (;;) {
    // A text of one character either fails without consuming it or succeeds.
    const Outcome<Unit> plus = plusSign(t, pos);
    if (!plus.consumed) {
      // The tail is nothing: an empty success that keeps the error of the missing "+".
      const Outcome<Unit> none = orElse([&plus](const Text&, std::size_t) { return plus; }, pure(Unit{}))(t, pos);
      if (depth == 0) return none;
      inner = andThen(andThen(head, t, [&none](const Text&, std::size_t) { return none; }), t, whiteSpace);
      break;
    }
    const Outcome<Unit> spaced = andThen(plus, t, whiteSpace);
    ++depth;
    afterPlus = spaced.error;
    const SumStart start = parseSumStart(t, spaced.pos, sink);
    if (!start.more) {
      inner = start.out;
      break;
    }
    head = start.out;
    pos = head.pos;
  }
  // Unwinding: each enclosing tail is "+", white space, the nested side, white space, and each
  // enclosing side is its term, white space, that tail, white space.
  if (!inner.ok) {
    if (!inner.consumed) inner = fail<Unit>(mergeErrors(afterPlus, inner.error), true);
    return inner;
  }
  // Every level merges the pending error of white space at the same place; merging it again
  // changes nothing, so once stands for all of them.
  return andThen(inner, t, whiteSpace);
}

}  // namespace invelim
