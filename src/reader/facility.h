// The parsing facility: outcomes of a parsing step, primitive parsers and combinators.
// A parser is a function object (const Text&, std::size_t offset) -> Outcome<T>.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "reader/syntax_error.h"
#include "reader/text.h"

namespace invelim {

/// The value of a step that yields nothing of interest.
struct Unit {};

/// The outcome of a parsing step: success or failure, consumed or empty. A success carries its
/// value, the offset after it and its pending error; a failure carries its error.
template <class T>
struct Outcome {
  T value{};
  std::size_t pos = 0;
  ParseError error;
  bool ok = false;
  bool consumed = false;
};

/// A success at `pos` with the pending error `pending`.
template <class T>
Outcome<T> succeed(T value, std::size_t pos, bool consumed, const ParseError& pending) {
  return Outcome<T>{std::move(value), pos, pending, true, consumed};
}

/// A failure with `error`.
template <class T>
Outcome<T> fail(const ParseError& error, bool consumed) {
  Outcome<T> r;
  r.error = error;
  r.consumed = consumed;
  return r;
}

/// An error at `offset` without messages.
inline ParseError noMessages(std::size_t offset) {
  ParseError e;
  e.offset = offset;
  return e;
}

/// The single-character parser for the characters that pass `test`; yields the character.
template <class Test>
constexpr auto satisfy(Test test) {
  return [test](const Text& t, std::size_t at) {
    const Char c = decodeAt(t, at);
    if (c.size == 0) return fail<char32_t>(unexpectedAt(at, kEndOfInput), false);
    if (!test(c.code)) return fail<char32_t>(unexpectedAt(at, static_cast<std::int32_t>(c.code)), false);
    return succeed<char32_t>(c.code, at + c.size, true, noMessages(at + c.size));
  };
}

/// Label `name` on `p`: an empty failure, or an empty success with messages, expects `name` alone.
template <class P>
constexpr auto label(Expect name, P p) {
  return [name, p](const Text& t, std::size_t at) {
    auto r = p(t, at);
    if (!r.consumed && (!r.ok || r.error.hasMessages())) r.error.relabel(name);
    return r;
  };
}

/// The sequence rule for an outcome `a` already at hand, followed by the parser `q`.
template <class A, class Q>
auto andThen(const Outcome<A>& a, const Text& t, Q q) {
  using R = decltype(q(t, a.pos));
  if (!a.ok) return fail<decltype(R::value)>(a.error, a.consumed);
  R r = q(t, a.pos);
  if (!r.consumed) {
    r.error = mergeErrors(a.error, r.error);
    r.consumed = a.consumed;
  }
  return r;
}

/// Sequence: runs `p`, then the parser that `k` makes from its value.
template <class P, class K>
constexpr auto sequence(P p, K k) {
  return [p, k](const Text& t, std::size_t at) {
    auto a = p(t, at);
    using R = decltype(k(std::move(a.value))(t, a.pos));
    if (!a.ok) return fail<decltype(R::value)>(a.error, a.consumed);
    return andThen(a, t, k(std::move(a.value)));
  };
}

/// The same outcome with another value.
template <class T, class A>
Outcome<T> withValue(const Outcome<A>& a, T value) {
  return Outcome<T>{std::move(value), a.pos, a.error, a.ok, a.consumed};
}

/// Sequence that drops the value of `p`.
template <class P, class Q>
constexpr auto then(P p, Q q) {
  return sequence(p, [q](auto&&) { return q; });
}

/// Applies `f` to the value of a success.
template <class P, class F>
constexpr auto mapValue(P p, F f) {
  return [p, f](const Text& t, std::size_t at) {
    auto r = p(t, at);
    using V = decltype(f(std::move(r.value)));
    if (!r.ok) return fail<V>(r.error, r.consumed);
    return succeed<V>(f(std::move(r.value)), r.pos, r.consumed, r.error);
  };
}

/// Ordered choice: `q` runs only when `p` failed without consuming input.
template <class P, class Q>
constexpr auto orElse(P p, Q q) {
  return [p, q](const Text& t, std::size_t at) {
    auto a = p(t, at);
    if (a.consumed || a.ok) return a;
    auto b = q(t, at);
    if (!b.consumed) b.error = mergeErrors(a.error, b.error);
    return b;
  };
}

/// Success without input, with `value`.
template <class T>
constexpr auto pure(T value) {
  return [value](const Text&, std::size_t at) { return succeed<T>(value, at, false, noMessages(at)); };
}

/// Repetition of `p`, zero or more times, folding each value into `init` with `step(acc, v)`.
/// An empty failure of `p` ends it with that failure's error as the pending error. A success of
/// `p` without input would repeat for ever, so it ends the repetition in the same way.
template <class P, class A, class S>
constexpr auto many(P p, A init, S step) {
  return [p, init, step](const Text& t, std::size_t at) {
    A acc = init;
    std::size_t pos = at;
    for (;;) {
      auto r = p(t, pos);
      if (r.consumed) {
        if (!r.ok) return fail<A>(r.error, true);
        step(acc, std::move(r.value));
        pos = r.pos;
        continue;
      }
      return succeed<A>(std::move(acc), pos, pos != at, r.error);
    }
  };
}

/// Repetition of `p` that keeps no values.
template <class P>
constexpr auto skipMany(P p) {
  return many(p, Unit{}, [](Unit&, auto&&) {});
}

/// The digit parser.
inline constexpr auto digit = label(Expect::Digit, satisfy(isDigit));

/// The white-space skipper; never fails.
inline constexpr auto whiteSpace =
    label(Expect::WhiteSpace, skipMany(label(Expect::Space, satisfy(isWhiteSpace))));

/// The parser of the fixed text `text`, expected as `name`. Once the first character matched, a
/// mismatch is a consumed failure at the start of the text.
constexpr auto fixedText(Expect name, std::string_view text) {
  return [name, text](const Text& t, std::size_t at) {
    const Text want = textOf(text);
    std::size_t pos = at;
    std::size_t i = 0;
    while (i < want.size) {
      const Char w = decodeAt(want, i);
      const Char c = decodeAt(t, pos);
      if (c.size == 0 || c.code != w.code) {
        ParseError e = unexpectedAt(at, c.size == 0 ? kEndOfInput : static_cast<std::int32_t>(c.code));
        e.expect(name);
        return fail<Unit>(e, i != 0);
      }
      i += w.size;
      pos += c.size;
    }
    return succeed<Unit>(Unit{}, pos, true, noMessages(pos));
  };
}

/// The end-of-input check.
inline constexpr auto endOfInput = [](const Text& t, std::size_t at) {
  const Char c = decodeAt(t, at);
  if (c.size == 0) return succeed<Unit>(Unit{}, at, false, noMessages(at));
  ParseError e = noMessages(at);
  e.expect(Expect::EndOfInput);
  e.unexpectedItem = static_cast<std::int32_t>(c.code);
  return fail<Unit>(e, false);
};

}  // namespace invelim
