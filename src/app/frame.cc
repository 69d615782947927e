/*
 * Takes one run from its arguments to an exit status, returning the report to the caller instead
 * of printing it. A usage request is answered before standard input is touched; otherwise the text
 * is read, its line ends are normalised, its UTF-8 is checked, and it is translated into the block
 * writer. Write errors stay in that writer and are asked for only at the end.
 */
#include "app/frame.h"

#include <cstring>
#include <new>
#include <utility>

#include "app/input.h"
#include "app/options.h"
#include "app/translate.h"

namespace invelim {

namespace {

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

RunOutcome runOnInput(std::string_view program, const Options& options, std::string input, BlockWriter& out) {
  try {
    // Must come before the check, so that reported positions refer to the same text the parser
    // sees.
    normalizeLineEnds(input);
    if (auto bad = findInvalidUtf8(input)) {
      return failed(program, "(stdin): invalid UTF-8 at line " + std::to_string(bad->line) + ", column " +
                                 std::to_string(bad->column));
    }
    if (auto failure = translateInput(std::move(input), options, out)) {
      return {1, userErrorReport(program, *failure)};
    }
  } catch (const std::bad_alloc&) {
    return failed(program, "out of memory");
  }
  // A reader that closed the pipe early counts as success: status 0 and no report.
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
