#include "app/frame.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <random>
#include <utility>

#include "app/input.h"
#include "app/options.h"
#include "app/translate.h"

namespace invelim {

namespace {

// A fresh key for the name hash of one run. Should the platform have no source of randomness,
// the clock and the place of the stack (randomised by the loader) stand in for it.
HashKey drawHashKey() {
  try {
    std::random_device device;
    const auto word = [&device] { return (std::uint64_t{device()} << 32) ^ device(); };
    return HashKey{word(), word()};
  } catch (const std::exception&) {
    const int here = 0;
    return HashKey{static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                   static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&here))};
  }
}

RunOutcome failed(std::string_view program, std::string_view text) {
  RunOutcome outcome{1, std::string(program)};
  outcome.report += ": ";
  outcome.report += text;
  outcome.report += '\n';
  return outcome;
}

}  // namespace

std::string userErrorReport(std::string_view program, std::string_view failure) {
  std::string text = "user error (";
  text += failure;
  text += ')';
  return failed(program, text).report;
}

RunOutcome runOnInput(std::string_view program, const Options& options, std::string input, BlockWriter& out,
                      const ReaderLimits& limits) {
  try {
    if (auto bad = normalizeAndCheck(input)) {
      return failed(program, "(stdin): invalid UTF-8 at line " + std::to_string(bad->line) + ", column " +
                                 std::to_string(bad->column));
    }
    if (auto failure = translateInput(std::move(input), options, out, drawHashKey(), limits)) {
      if (!failure->userError) return failed(program, failure->text);
      return {1, userErrorReport(program, failure->text)};
    }
  } catch (const std::bad_alloc&) {
    return failed(program, "out of memory");
  }
  if (out.brokenPipe()) return {};
  if (out.error() != 0) return failed(program, std::string("(stdout): ") + std::strerror(out.error()));
  return {};
}

RunOutcome runFrame(std::string_view program, std::span<const std::string_view> args, int inFd, BlockWriter& out) {
  Options options = deriveOptions(args);
  if (options.usageRequested) return {1, userErrorReport(program, usageText)};
  ReadResult input;
  try {
    input = readAll(inFd);
  } catch (const std::bad_alloc&) {
    return failed(program, "out of memory");
  }
  if (input.error != 0) return failed(program, std::string("(stdin): ") + std::strerror(input.error));
  return runOnInput(program, options, std::move(input.text), out);
}

}  // namespace invelim
