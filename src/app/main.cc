// The entry point: the argument list and the standard streams.
#include <signal.h>

#include <string_view>
#include <vector>

#include "app/frame.h"
#include "app/options.h"
#include "app/output.h"

int main(int argc, char** argv) {
  // A reader that goes away ends the run quietly: the write reports EPIPE instead of a signal.
  signal(SIGPIPE, SIG_IGN);
  std::string_view program = argc > 0 && argv[0] != nullptr ? invelim::programName(argv[0]) : "";
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  invelim::BlockWriter out(1);
  invelim::RunOutcome outcome = invelim::runFrame(program, args, 0, out);
  invelim::writeAllIgnoringErrors(2, outcome.report);
  return outcome.status;
}
