// The entry point: the argument list and the standard streams.
#include <signal.h>

#include <new>
#include <string_view>
#include <vector>

#include "app/frame.h"
#include "app/options.h"
#include "app/output.h"

int main(int argc, char** argv) {
  // A reader that goes away ends the run quietly: the write reports EPIPE instead of a signal.
  signal(SIGPIPE, SIG_IGN);
  const std::string_view program = argc > 0 && argv[0] != nullptr ? invelim::programName(argv[0]) : "";
  // Everything that allocates stands inside the handler, the argument list too, so that exhausted
  // memory ends every run with the one report; the report itself is written without allocating.
  try {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    invelim::BlockWriter out(1);
    const invelim::RunOutcome outcome = invelim::runFrame(program, args, 0, out);
    invelim::writeAllIgnoringErrors(2, outcome.report);
    return outcome.status;
  } catch (const std::bad_alloc&) {
    invelim::writeAllIgnoringErrors(2, program);
    invelim::writeAllIgnoringErrors(2, ": out of memory\n");
    return 1;
  }
}
