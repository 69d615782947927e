// Rendering speed of the SMT-LIB writer, through the streaming form the program uses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "smtlib/smtlib.h"

namespace invelim {
namespace {

struct Workload {
  NameTable names;
  SimpStore invariants;
};

// `lines` invariants of `terms` entries each over 1000 names, with coefficients of all sizes.
Workload makeWorkload(std::size_t lines, std::size_t terms) {
  Workload w;
  std::vector<std::string> names{""};
  for (int i = 0; i < 999; ++i) names.push_back(std::string("v").append(std::to_string(1000 + i)).append(".len"));
  w.names = NameTable::fromSorted(names);
  std::uint32_t state = 12345;
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (std::size_t l = 0; l < lines; ++l) {
    LinTerms expr;
    expr.push_back({kConstantId, static_cast<Coef>(next() % 2001) - 1000});
    NameId id = 1 + next() % 50;
    for (std::size_t t = 0; t < terms && id < w.names.size(); ++t, id += 1 + next() % 50) {
      const std::uint32_t r = next();
      const Coef coef = r % 4 == 0 ? 1 : r % 4 == 1 ? -1 : static_cast<Coef>(r % 200) - 100;
      expr.push_back({id, coef == 0 ? 7 : coef});
    }
    w.invariants.push_back({expr, l % 2 == 0 ? kRelEq : kRelLeq});
  }
  return w;
}

void BM_RenderSmtLib(benchmark::State& state) {
  const Workload w = makeWorkload(static_cast<std::size_t>(state.range(0)), 12);
  const Options options{state.range(1) != 0, false, false};
  std::size_t total = 0;
  const BlockSink sink{[](void* sum, std::string_view bytes) {
                         *static_cast<std::size_t*>(sum) += bytes.size();
                         benchmark::DoNotOptimize(bytes.data());
                         return true;
                       },
                       &total};
  for (auto _ : state) streamSmtLib(options, w.names, w.invariants, sink);
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_RenderSmtLib)->Args({200000, 0})->Args({200000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace invelim
