// One run, from the argument list and the input text to the output, the report and the exit status.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/output.h"
#include "model/model.h"
#include "reader/reader.h"

namespace invelim {

/// How a run ended: its exit status and the report for standard error (empty on success).
struct RunOutcome {
  int status = 0;
  std::string report;
};

/// "PROG: user error (TEXT)" and a line feed.
std::string userErrorReport(std::string_view program, std::string_view failure);

/// Translates the raw bytes of standard input, writing the output to `out`; `limits` bound what
/// the input may hold.
RunOutcome runOnInput(std::string_view program, const Options& options, std::string input, BlockWriter& out,
                      const ReaderLimits& limits = {});

/// The whole run: answers a usage request, else reads standard input (`inFd`) and translates it.
RunOutcome runFrame(std::string_view program, std::span<const std::string_view> args, int inFd, BlockWriter& out);

}  // namespace invelim
