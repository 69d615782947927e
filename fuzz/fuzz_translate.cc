// libFuzzer target over the whole translation, and over the reader's two readings of the input: the
// scanner's and the parsing facility's. The first byte picks the options, the rest is the input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/frame.h"
#include "app/output.h"
#include "reader_test_support.h"

namespace {

void check(bool condition) {
  // Aborting gives libFuzzer a crash to record, and unlike assert it stays active when NDEBUG is
  // defined.
  if (!condition) std::abort();
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  invelim::Options options;
  options.realMode = (data[0] & 1) != 0;
  options.plainMode = (data[0] & 2) != 0;
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

  // Both accept with the same names and lines, or both reject with the same error text.
  check(invelim::test::viaScanner(input) == invelim::test::viaFacility(input));

  invelim::BlockWriter out(-1);
  invelim::RunOutcome outcome = invelim::runOnInput("invelim", options, input, out);
  const std::string& text = out.captured();
  if (outcome.status == 0) {
    check(outcome.report.empty());
    check(!text.empty() && text.back() == '\n');
    if (!options.plainMode) {
      check(startsWith(text, options.realMode ? "(set-logic QF_LRA)\n\n" : "(set-logic QF_LIA)\n\n"));
    }
  } else {
    check(outcome.status == 1);
    check(text.empty());
    const std::string& report = outcome.report;
    if (startsWith(report, "invelim: user error (")) {
      check(startsWith(report, "invelim: user error (\"(stdin)\" (line "));
      check(report.size() > 2 && report.substr(report.size() - 2) == ")\n");
    } else {
      check(startsWith(report, "invelim: (stdin): invalid UTF-8 at line "));
      check(report.find('\n') == report.size() - 1);
    }
  }

  invelim::BlockWriter again(-1);
  invelim::RunOutcome second = invelim::runOnInput("invelim", options, input, again);
  check(second.status == outcome.status && second.report == outcome.report && again.captured() == text);
  return 0;
}
