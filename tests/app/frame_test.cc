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

TEST(Frame, OutOfMemoryIsReported) {
#ifdef INVELIM_SANITIZED
  // GTEST_SKIP returns from the test, so the run below is not started in such builds.
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
  // 64 MiB of input cannot be held within a 48 MiB address space.
  RunResult r = runProcess("/bin/sh", "sh", {"-c", "ulimit -v 49152; exec \"$0\"", binaryPath()},
                           std::string(std::size_t{64} << 20, ' '));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "invelim: out of memory\n");
  EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace invelim::test
