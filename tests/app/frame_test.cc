// Whole runs of the program: the command line, the reports and the exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_process.h"

namespace invelim::test {
namespace {

const std::string kUsage = "user error (Use stdin. Available options: -R and -plain)\n";

struct UsageCase {
  std::string argv0;
  std::vector<std::string> args;
  std::string report;
};

// The prefix is what follows the last slash or backslash of argv0, so "bin/" and "" leave it empty
// and the report starts with the colon.
const UsageCase kUsageCases[] = {
    {"prog", {"-?"}, "prog: " + kUsage},
    {"/usr/local/bin/prog", {"-?"}, "prog: " + kUsage},
    {"C:\\tools\\prog.exe", {"--?"}, "prog.exe: " + kUsage},
    {"bin/", {"-?"}, ": " + kUsage},
    {"", {"-?"}, ": " + kUsage},
    {"invelim", {"-R", "-plain", "file.inv", "--?", "-?"}, "invelim: " + kUsage},
};

TEST(Frame, UsageRequestReportsWithoutReadingInput) {
  for (const auto& c : kUsageCases) {
    SCOPED_TRACE(c.argv0);
    // Standard input never ends: the run can only finish because it does not read it.
    RunResult r = runProcess(binaryPath(), c.argv0, c.args, "", /*keepStdinOpen=*/true);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.report);
    EXPECT_EQ(r.status, 1);
  }
}

// The lone "<" is a syntax error, so getting the usage report shows that the option is handled
// first.
TEST(Frame, UsageRequestWinsOverASyntaxError) {
  RunResult r = runInvelim({"-R", "-?"}, "x < y\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "invelim: " + kUsage);
  EXPECT_EQ(r.status, 1);
}

struct Utf8Case {
  std::string input, report;
};

// Columns count from 1 and tab stops are eight columns apart: in the second case the tab leads to
// column 9, "y = " fills 9 to 12, and the bad bytes start at 13.
const Utf8Case kUtf8Cases[] = {
    {"x = \xE2\x82\x41\n", "invelim: (stdin): invalid UTF-8 at line 1, column 5\n"},
    {"x <= 1\r\n\ty = \xC0\xAF\n", "invelim: (stdin): invalid UTF-8 at line 2, column 13\n"},
    {"x = y\n\xED\xA0\x80", "invelim: (stdin): invalid UTF-8 at line 2, column 1\n"},
    {"x = \xF0\x9F\x98", "invelim: (stdin): invalid UTF-8 at line 1, column 5\n"},
};

TEST(Frame, InvalidUtf8IsReportedWithItsPosition) {
  for (const auto& c : kUtf8Cases) {
    SCOPED_TRACE(c.input);
    RunResult r = runInvelim({}, c.input);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.report);
    EXPECT_EQ(r.status, 1);
  }
}

TEST(Frame, OtherArgumentsAreIgnored) {
  RunResult plain = runInvelim({}, "a.b := x\na.b <= 1\n");
  // Near misses in case or dashes, and a path, must leave the output the same as without
  // arguments.
  RunResult with = runInvelim({"/etc/passwd", "-r", "-PLAIN", "--R"}, "a.b := x\na.b <= 1\n");
  EXPECT_EQ(with.status, 0);
  EXPECT_EQ(with.err, "");
  EXPECT_EQ(with.out, plain.out);
}

std::string manyLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    std::string q = std::to_string(i);
    text.append("q").append(q).append(".len := x + y\nq").append(q).append(".len <= 10\n");
  }
  return text;
}

TEST(Frame, ClosedPipeEndsTheRunQuietly) {
  // head leaves after 100 bytes while far more output follows, so later writes meet a closed pipe.
  // PIPESTATUS[0], a bash feature, gives the program's status instead of head's.
  RunResult r = runProcess("/bin/bash", "bash",
                           {"-c", "\"$0\" | head -c 100 > /dev/null; exit \"${PIPESTATUS[0]}\"", binaryPath()},
                           manyLines(100000));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Frame, FailedWriteIsReported) {
  // Every write to /dev/full fails for lack of space; exec replaces the shell, so the status is
  // the program's own.
  RunResult r = runProcess("/bin/sh", "sh", {"-c", "exec \"$0\" > /dev/full", binaryPath()}, "x <= 1\n");
  EXPECT_EQ(r.err, "invelim: (stdout): No space left on device\n");
  EXPECT_EQ(r.status, 1);
}

// Memory limits are found from the program's own needs, so that the tests do not depend on how much
// address space the machine or the test runner leaves.

constexpr std::size_t kMiB = std::size_t{1} << 20;
const std::string kOutOfMemory = "invelim: out of memory\n";

RunResult runWithin(std::size_t limit, const std::vector<std::string>& args, const std::string& input) {
  return runProcess(binaryPath(), "invelim", args, input, false, limit);
}

// The smallest address space, to a MiB, in which the run gives `out`; the runs are assumed to succeed
// in every larger one.
std::size_t smallestAddressSpace(const std::vector<std::string>& args, const std::string& input,
                                 const std::string& out) {
  std::size_t fails = 0, succeeds = std::size_t{4} << 30;
  while (succeeds - fails > kMiB) {
    const std::size_t mid = (fails + succeeds) / 2;
    const RunResult r = runWithin(mid, args, input);
    (r.status == 0 && r.out == out ? succeeds : fails) = mid;
  }
  return succeeds;
}

// The loader of a program that gets too little address space fails before the program runs.
bool didNotStart(const RunResult& r) {
  return r.status == 127 && r.err.find("error while loading shared libraries") != std::string::npos;
}

// Runs under every limit from `need` - `below` up to `need` in steps of `step`: each run either writes
// the whole output or reports exhausted memory and writes nothing. Returns how many reported it.
std::size_t expectWholeOutputOrNone(std::size_t need, std::size_t below, std::size_t step,
                                    const std::vector<std::string>& args, const std::string& input,
                                    const std::string& out) {
  std::size_t reported = 0;
  for (std::size_t limit = need > below ? need - below : step; limit < need; limit += step) {
    SCOPED_TRACE(limit);
    const RunResult r = runWithin(limit, args, input);
    if (didNotStart(r)) continue;
    if (r.status == 0) {
      EXPECT_TRUE(r.out == out) << "output of " << r.out.size() << " bytes instead of " << out.size();
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.out.size(), 0u);
      EXPECT_EQ(r.err, kOutOfMemory);
      EXPECT_EQ(r.status, 1);
      ++reported;
    }
  }
  return reported;
}

const std::string kSmallInput = "x <= 1\n";
const std::string kSmallOutput = "(set-logic QF_LIA)\n\n(declare-fun x () Int) (assert (<= 0 x))\n(assert (<= 0 (+ 1 (~ x))))\n\n";

TEST(OutOfMemory, InputLargerThanTheAddressSpaceIsReported) {
#ifdef INVELIM_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit here allows";
#endif
  const std::size_t footprint = smallestAddressSpace({}, kSmallInput, kSmallOutput);
  // 64 MiB of input cannot be held in 16 MiB more than a small run needs.
  const RunResult r = runWithin(footprint + 16 * kMiB, {}, std::string(64 * kMiB, ' '));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kOutOfMemory);
  EXPECT_EQ(r.status, 1);
}

TEST(OutOfMemory, OutputIsWholeOrNotBegun) {
#ifdef INVELIM_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit here allows";
#endif
  // More than a block of declarations comes before the long name, which is written three times.
  std::string input, declarations, assertions;
  for (int i = 0; i < 30000; ++i) {
    const std::string name = std::to_string(100000 + i).insert(0, 1, 'a');
    input.append(name).append(" <= 1\n");
    declarations.append("(declare-fun ").append(name).append(" () Int) (assert (<= 0 ").append(name).append("))\n");
    assertions.append("(assert (<= 0 (+ 1 (~ ").append(name).append("))))\n");
  }
  const std::string name(20000000, 'z');
  input.append(name).append(" <= 1\n");
  declarations.append("(declare-fun ").append(name).append(" () Int) (assert (<= 0 ").append(name).append("))\n");
  assertions.append("(assert (<= 0 (+ 1 (~ ").append(name).append("))))\n");
  std::string out = "(set-logic QF_LIA)\n\n";
  out.append(declarations).append(assertions).append("\n");
  const std::size_t need = smallestAddressSpace({}, input, out);
  EXPECT_GT(expectWholeOutputOrNone(need, 64 * kMiB, 2 * kMiB, {}, input, out), 0u);
}

TEST(OutOfMemory, LongArgumentListIsReported) {
#ifdef INVELIM_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit here allows";
#endif
  const std::vector<std::string> args(120000, "a");
  const std::size_t need = smallestAddressSpace(args, kSmallInput, kSmallOutput);
  EXPECT_GT(expectWholeOutputOrNone(need, 8 * kMiB, kMiB / 4, args, kSmallInput, kSmallOutput), 0u);
}

}  // namespace
}  // namespace invelim::test
