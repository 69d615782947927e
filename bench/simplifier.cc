// ostrel on generated inputs: a third of the lines define dotted names, half of those
// definitions mention another defined name, the rest are equalities and inequalities. The
// names a line mentions are drawn from all definitions, or, with a window w, from the
// names within w of the line's own position (inputs that refer to nearby lines).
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
  std::vector<InvLine> lines;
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
    LinExpr e;
    for (const Term& t : terms) {
      if (!e.empty() && e.back().name == t.name)
        e.back().coef = static_cast<Coef>(static_cast<std::uint32_t>(e.back().coef) +
                                          static_cast<std::uint32_t>(t.coef));
      else
        e.push_back(t);
    }
    std::erase_if(e, [](const Term& t) { return t.coef == 0; });
    in.lines.push_back({std::move(e), typ});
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

void BM_Ostrel(benchmark::State& state) {
  const Input in = generate(static_cast<std::size_t>(state.range(0)),
                            static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<InvLine> lines = in.lines;
    state.ResumeTiming();
    std::vector<SimpInv> out = ostrel(in.names, std::move(lines));
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    out = {};
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_Ostrel)
    ->ArgNames({"lines", "window"})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1000})
    ->Args({1000000, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
