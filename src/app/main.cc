// The frame of a run: options, standard input, the translation, the report and the exit status.
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/input.h"
#include "app/options.h"
#include "app/output.h"
#include "app/translate.h"

namespace {

using invelim::writeAllIgnoringErrors;

// A report on standard error that is no user error: "PROG: TEXT".
int reportPlain(std::string_view program, std::string_view text) {
  std::string line(program);
  line += ": ";
  line += text;
  line += '\n';
  writeAllIgnoringErrors(2, line);
  return 1;
}

// "PROG: user error (TEXT)"; standard output holds nothing unwritten at this point.
int reportFailure(std::string_view program, std::string_view failure) {
  std::string text = "user error (";
  text += failure;
  text += ')';
  return reportPlain(program, text);
}

int run(std::string_view program, const invelim::Options& options) {
  if (options.usageRequested) return reportFailure(program, invelim::usageText);

  auto input = invelim::readAll(0);
  if (input.error != 0) return reportPlain(program, std::string("(stdin): ") + std::strerror(input.error));
  invelim::normalizeLineEnds(input.text);
  if (auto bad = invelim::findInvalidUtf8(input.text)) {
    return reportPlain(program, "(stdin): invalid UTF-8 at line " + std::to_string(bad->line) + ", column " +
                                    std::to_string(bad->column));
  }

  invelim::BlockWriter out(1);
  auto failure = invelim::translateInput(std::move(input.text), options, out);
  if (failure) return reportFailure(program, *failure);
  if (out.brokenPipe()) return 0;
  if (out.error() != 0) return reportPlain(program, std::string("(stdout): ") + std::strerror(out.error()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away ends the run quietly: the write reports EPIPE instead of a signal.
  signal(SIGPIPE, SIG_IGN);
  std::string_view program = argc > 0 && argv[0] != nullptr ? invelim::programName(argv[0]) : "";
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  try {
    return run(program, invelim::deriveOptions(args));
  } catch (const std::bad_alloc&) {
    return reportPlain(program, "out of memory");
  }
}
