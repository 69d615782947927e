// Throughput of the reader on generated inputs of realistic shape.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <variant>

#include "reader/reader.h"

namespace {

// A deterministic input of about `bytes` bytes: definitions, equalities and inequalities over
// dotted and plain names, comments, numbers and varied white space.
std::string makeInput(std::size_t bytes) {
  std::string text;
  // The loop below tests the size only before each line, so the last line can run past `bytes`;
  // the slack usually spares a regrowth.
  text.reserve(bytes + 256);
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  // Steps a linear congruential generator modulo 2^64 from a fixed seed, so every run measures the
  // same text. The low bits of such a generator repeat quickly, hence the shift, which leaves 31
  // bits; `n` must not be zero.
  auto next = [&state](std::uint64_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % n;
  };
  const char* const spaces[] = {" ", " ", " ", "  ", "\t", " \n  "};
  // Listing " <= " twice makes about half of the relations inequalities and a quarter each of the
  // other two.
  const char* const relations[] = {" = ", " := ", " <= ", " <= "};
  auto name = [&] {
    switch (next(4)) {
      case 0: text += "q"; text += std::to_string(next(200)); text += ".len"; break;
      case 1: text += "queue_"; text += std::to_string(next(1000)); text += ".head.ptr"; break;
      case 2: text += "x"; text += std::to_string(next(5000)); break;
      default: text += "count_total_"; text += std::to_string(next(300)); break;
    }
  };
  auto term = [&] {
    switch (next(4)) {
      // The added 1 or 2 keeps zero out of literals and coefficients: 2 + next(9) gives 2 to 10.
      case 0: text += std::to_string(1 + next(100000)); break;
      case 1: text += "-"; text += std::to_string(1 + next(99)); text += "*"; name(); break;
      case 2: text += std::to_string(2 + next(9)); text += " * "; name(); break;
      default: name(); break;
    }
  };
  auto side = [&] {
    const std::uint64_t n = 1 + next(5);
    for (std::uint64_t i = 0; i < n; ++i) {
      if (i > 0) text += next(8) == 0 ? "\n  + " : " + ";
      term();
    }
  };
  while (text.size() < bytes) {
    if (next(10) == 0) {
      text += "# comment: the invariants of component ";
      text += std::to_string(next(100));
      text += '\n';
      continue;
    }
    side();
    text += relations[next(4)];
    side();
    if (next(6) == 0) text += " # note";
    text += spaces[next(6)];
    text += '\n';
  }
  return text;
}

void BM_ParseInv(benchmark::State& state) {
  // An argument of 16 asks for 16 << 20 = 16777216 bytes, built once outside the timed loop.
  const std::string text = makeInput(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    auto result = invelim::parseInv(text, "(stdin)");
    if (!std::holds_alternative<invelim::ParsedInput>(result)) state.SkipWithError("syntax error");
    benchmark::DoNotOptimize(result);
    // Freeing the result is the caller's business, not the reader's.
    state.PauseTiming();
    // Assigning an empty value releases the names and lines here, so the destructor at the end of
    // the pass has next to nothing left to free.
    result = invelim::ParsedInput{};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_ParseInv)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);
