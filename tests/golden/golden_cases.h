// The golden cases: inputs and expected results of whole runs, kept as files in cases/.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace invelim::test {

/// One golden case: NAME.inv, NAME.args, NAME.out, NAME.err and NAME.status of cases/.
struct GoldenCase {
  std::string name;
  std::string input;
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status = 0;
};

/// Shows a case by its name in test reports.
inline void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

/// The folder of the golden cases. The compiled-in path serves test discovery, which runs without
/// the test environment.
inline std::filesystem::path goldenDir() {
  if (std::getenv("INVELIM_TESTS") != nullptr) return std::filesystem::path(testsDir()) / "golden" / "cases";
  return INVELIM_GOLDEN_CASES;
}

/// The whole content of a file, or nothing when it does not exist.
inline std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Every case of the folder, in name order.
inline std::vector<GoldenCase> loadGoldenCases() {
  std::vector<GoldenCase> cases;
  const std::filesystem::path dir = goldenDir();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::filesystem::path path = entry.path();
    if (path.extension() != ".inv") continue;
    const auto sibling = [&](const char* ext) { return readFile(std::filesystem::path(path).replace_extension(ext)); };
    GoldenCase c;
    c.name = path.stem().string();
    c.input = readFile(path).value_or("");
    c.out = sibling(".out").value_or("");
    c.err = sibling(".err").value_or("");
    if (auto status = sibling(".status")) c.status = std::atoi(status->c_str());
    if (auto args = sibling(".args")) {
      std::istringstream lines(*args);
      for (std::string line; std::getline(lines, line);) c.args.push_back(line);
    }
    cases.push_back(std::move(c));
  }
  std::sort(cases.begin(), cases.end(), [](const GoldenCase& a, const GoldenCase& b) { return a.name < b.name; });
  return cases;
}

}  // namespace invelim::test
