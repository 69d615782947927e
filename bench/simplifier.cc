// ostrel on generated inputs: a third of the lines define dotted names, half of those
// definitions mention another defined name, the rest are equalities and inequalities. The
// names a line mentions are drawn from all definitions, or, with a window w, from the
// names within w of the line's own position (inputs that refer to nearby lines).
// BM_LongTarget: one line that meets n pivots, each with a short definition of its own:
// "wide" is a.0 + ... + a.(n-1) <= 0 with a.i := x.i, "wide, scaled" the same with 2*a.i and
// a term 3*y (the divisor stays 1, yet no entry is 1 or -1), "chain" is z.n <= 0 with
// z.i := z.(i-1) + x.i, which grows by one name per elimination.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "simplifier/simplifier.h"

namespace {

using namespace invelim;

struct Input {
  NameTable names;
  InvStore lines;
};

Input generate(std::size_t count, std::size_t window) {
  std::mt19937 rng(7);
  const std::size_t defs = count / 3;
  const std::size_t plains = count / 2 + 1;
  std::vector<std::string> dotted;
  const auto numbered = [](const char* prefix, std::size_t i) {
    std::string name = prefix;
    name += std::to_string(i);
    return name;
  };
  for (std::size_t i = 0; i < defs; ++i) dotted.push_back(numbered(i % 2 == 0 ? "p." : "q.r.", i));
  Input in;
  std::vector<std::string> names{""};
  for (std::size_t i = 0; i < plains; ++i) names.push_back(numbered("x", i));
  names.insert(names.end(), dotted.begin(), dotted.end());
  std::sort(names.begin(), names.end());
  in.names = NameTable::fromSorted(names);
  const auto id = [&names](const std::string& name) {
    return static_cast<NameId>(std::lower_bound(names.begin(), names.end(), name) - names.begin());
  };
  const auto near = [&rng, window](std::size_t centre, std::size_t size) {
    const std::size_t low = window == 0 || centre < window ? 0 : centre - window;
    const std::size_t high = window == 0 ? size - 1 : std::min(size - 1, centre + window);
    return std::uniform_int_distribution<std::size_t>(low, high)(rng);
  };
  const auto dot = [&](std::size_t k) { return near(k, defs); };
  const auto plain = [&](std::size_t k) { return near(k * 3 / 2, plains); };
  std::uniform_int_distribution<Coef> coef(1, 3);
  const auto line = [&](std::vector<Term> terms, InvTyp typ) {
    std::sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) { return a.name < b.name; });
    LinTerms e;
    for (const Term& t : terms) {
      if (!e.empty() && e.back().name == t.name)
        e.back().coef = static_cast<Coef>(static_cast<std::uint32_t>(e.back().coef) +
                                          static_cast<std::uint32_t>(t.coef));
      else
        e.push_back(t);
    }
    std::erase_if(e, [](const Term& t) { return t.coef == 0; });
    in.lines.push_back({e, typ});
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t k = i / 3;
    if (i % 3 == 0 && k < defs) {
      std::vector<Term> t = {{id(dotted[k]), -1},
                             {id(numbered("x", plain(k))), coef(rng)},
                             {id(numbered("x", plain(k))), coef(rng)},
                             {kConstantId, coef(rng)}};
      if (k % 2 == 1) t.push_back({id(dotted[dot(k)]), coef(rng)});
      line(std::move(t), InvTyp::IDefinition);
    } else {
      line({{id(dotted[dot(k)]), coef(rng)},
            {id(dotted[dot(k)]), -coef(rng)},
            {id(numbered("x", plain(k))), coef(rng)},
            {kConstantId, coef(rng)}},
           i % 2 == 0 ? InvTyp::Invariant : InvTyp::ILEQ);
    }
  }
  return in;
}

enum Shape : std::int64_t { kWide, kWideScaled, kChain };

Input longTarget(Shape shape, std::size_t n) {
  // Names in the order of their ids: "", a.i or z.i (zero-padded, so ascending with i), x.i, y.
  const auto padded = [](const char* prefix, std::size_t i) {
    std::string digits = std::to_string(i);
    std::string name = prefix;
    name.append(8 - digits.size(), '0');
    name += digits;
    return name;
  };
  Input in;
  std::vector<std::string> names{""};
  const std::size_t dotted = shape == kChain ? n + 1 : n;
  for (std::size_t i = 0; i < dotted; ++i) names.push_back(padded(shape == kChain ? "z." : "a.", i));
  for (std::size_t i = 0; i <= n; ++i) names.push_back(padded("x", i));
  names.push_back("y");
  in.names = NameTable::fromSorted(names);
  const auto a = [](std::size_t i) { return static_cast<NameId>(1 + i); };
  const auto x = [dotted](std::size_t i) { return static_cast<NameId>(1 + dotted + i); };
  const auto y = static_cast<NameId>(in.names.size() - 1);
  if (shape == kChain) {
    for (std::size_t i = n; i >= 1; --i)
      in.lines.push_back({LinTerms{{a(i - 1), 1}, {a(i), -1}, {x(i), 1}}, InvTyp::IDefinition});
    in.lines.push_back({LinTerms{{a(n), -1}}, InvTyp::ILEQ});
    return in;
  }
  for (std::size_t i = 0; i < n; ++i)
    in.lines.push_back({LinTerms{{a(i), -1}, {x(i), 1}}, InvTyp::IDefinition});
  LinTerms target;
  for (std::size_t i = 0; i < n; ++i) target.push_back({a(i), shape == kWide ? -1 : -2});
  if (shape == kWideScaled) target.push_back({y, -3});
  in.lines.push_back({target, InvTyp::ILEQ});
  return in;
}

void run(benchmark::State& state, const Input& in) {
  for (auto _ : state) {
    state.PauseTiming();
    InvStore lines = in.lines;
    state.ResumeTiming();
    SimpStore out = ostrel(in.names, std::move(lines));
    benchmark::DoNotOptimize(&out);
    state.PauseTiming();
    out = SimpStore();
    state.ResumeTiming();
  }
}

void BM_Ostrel(benchmark::State& state) {
  const Input in = generate(static_cast<std::size_t>(state.range(0)),
                            static_cast<std::size_t>(state.range(1)));
  run(state, in);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_LongTarget(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  run(state, longTarget(shape, static_cast<std::size_t>(state.range(1))));
}

BENCHMARK(BM_Ostrel)
    ->ArgNames({"lines", "window"})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1000})
    ->Args({1000000, 1000})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LongTarget)
    ->ArgNames({"shape", "pivots"})
    ->ArgsProduct({{kWide, kWideScaled, kChain}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
