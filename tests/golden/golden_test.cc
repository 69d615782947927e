// Whole runs of the program, compared byte for byte with the expected files of cases/.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "golden/golden_cases.h"
#include "support/run_process.h"

namespace invelim::test {
namespace {

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, MatchesExpectedFiles) {
  const GoldenCase& c = GetParam();
  const RunResult run = runInvelim(c.args, c.input);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.status, c.status);
}

std::string testName(const ::testing::TestParamInfo<GoldenCase>& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (std::isalnum(static_cast<unsigned char>(ch)) == 0) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenTest, ::testing::ValuesIn(loadGoldenCases()), testName);

TEST(GoldenCases, FolderIsFound) { EXPECT_FALSE(loadGoldenCases().empty()) << goldenDir(); }

}  // namespace
}  // namespace invelim::test
