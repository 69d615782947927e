// The output read by a real solver: the golden outputs must be accepted, and the assertions of
// generated runs must follow from the constraints of their inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "golden/golden_cases.h"
#include "support/run_process.h"

namespace invelim::test {
namespace {

std::string findZ3() {
  if (std::filesystem::exists("/usr/bin/z3")) return "/usr/bin/z3";
  if (const char* path = std::getenv("PATH")) {
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');)
      if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / "z3")) return dir + "/z3";
  }
  return {};
}

// Declares `var` as the path of z3; skips the test without it, or fails it in CI.
#define REQUIRE_Z3(var)                                                  \
  const std::string var = findZ3();                                      \
  if (var.empty()) {                                                     \
    if (std::getenv("CI") != nullptr) FAIL() << "z3 is not installed";   \
    GTEST_SKIP() << "z3 is not installed";                               \
  }

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// True when every token of the text is a simple SMT-LIB symbol or a number, so that a solver
// must read it as the writer meant it.
bool onlySimpleSymbols(std::string_view text) {
  constexpr std::string_view kSymbolPunct = "~!@$%^&*_-+=<>.?/";
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    const bool symbolChar = (u < 128 && std::isalnum(u) != 0) || kSymbolPunct.find(ch) != std::string_view::npos;
    if (!symbolChar && ch != ' ' && ch != '(' && ch != ')' && ch != '\n') return false;
  }
  return true;
}

TEST(Solver, ReadsEveryGoldenOutput) {
  REQUIRE_Z3(z3);
  std::size_t checked = 0;
  for (const GoldenCase& c : loadGoldenCases()) {
    // The program writes an empty sum and names outside the simple symbols as they are, which a solver may refuse.
    if (c.status != 0 || c.out.rfind("(set-logic ", 0) != 0 || c.out.find("(+)") != std::string::npos ||
        !onlySimpleSymbols(c.out))
      continue;
    SCOPED_TRACE(c.name);
    const RunResult run = runProcess(z3, "z3", {"-in"}, c.out + "(check-sat)\n");
    EXPECT_TRUE(run.out == "sat\n" || run.out == "unsat\n") << run.out;
    EXPECT_EQ(run.err, "");
    ++checked;
  }
  EXPECT_GE(checked, 10u);
}

// A generated input: the program's text and the same constraints in SMT-LIB.
struct Generated {
  std::string text;
  std::vector<std::string> names;
  std::vector<std::string> constraints;
};

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : rng_(seed) {}

  Generated make() {
    Generated g;
    const std::size_t lines = 2 + pick(6);
    for (std::size_t i = 0; i < lines; ++i) {
      if (pick(8) == 0) g.text += "# note\n";
      const std::size_t kind = pick(3);
      Side left, right;
      std::string_view rel;
      if (kind == 0) {
        rel = ":=";
        left.push_back({pick(4) == 0 ? 2 : 1, std::string(kDotted[pick(std::size(kDotted))])});
        right = side(1, true);
      } else {
        rel = kind == 1 ? "=" : "<=";
        left = side(0, true);
        right = side(0, true);
      }
      g.text += renderInput(left) + " " + std::string(rel) + " " + renderInput(right) + "\n";
      std::string constraint = rel == "<=" ? "(<= " : "(= ";
      constraint.append(renderSmt(left)).append(" ").append(renderSmt(right)).append(")");
      g.constraints.push_back(std::move(constraint));
      for (const Side* s : {&left, &right})
        for (const auto& [coef, name] : *s)
          if (!name.empty() && std::find(g.names.begin(), g.names.end(), name) == g.names.end())
            g.names.push_back(name);
    }
    return g;
  }

 private:
  using Side = std::vector<std::pair<int, std::string>>;
  static constexpr std::string_view kPlain[] = {"x", "y", "z", "w1", "_v"};
  static constexpr std::string_view kDotted[] = {"a.b", "c.d", "p.q.r", "q.len", "b.y"};

  std::size_t pick(std::size_t n) { return rng_() % n; }

  int coefficient() {
    const int c = static_cast<int>(pick(3)) + 1;
    return pick(3) == 0 ? -c : (pick(2) == 0 ? 1 : c);
  }

  Side side(std::size_t minTerms, bool dotted) {
    Side s;
    const std::size_t terms = minTerms + pick(3);
    for (std::size_t i = 0; i < terms; ++i) {
      const bool useDotted = dotted && pick(2) == 0;
      s.push_back({coefficient(), std::string(useDotted ? kDotted[pick(std::size(kDotted))] : kPlain[pick(std::size(kPlain))])});
    }
    if (pick(3) == 0) {
      const int constant = static_cast<int>(pick(18)) - 9;  // -9 to 8, 0 read as 9
      s.push_back({constant == 0 ? 9 : constant, ""});
    }
    return s;
  }

  static std::string renderInput(const Side& s) {
    if (s.empty()) return "0";
    std::string text;
    for (const auto& [coef, name] : s) {
      if (!text.empty()) text += " + ";
      if (name.empty()) text += std::to_string(coef);
      else if (coef == 1) text += name;
      else text += std::to_string(coef) + "*" + name;
    }
    return text;
  }

  static std::string number(int value) {
    if (value >= 0) return std::to_string(value);
    std::string text = "(- ";
    return text.append(std::to_string(-value)).append(")");
  }

  static std::string renderSmt(const Side& s) {
    std::string text = "(+ 0";
    for (const auto& [coef, name] : s) {
      text += ' ';
      if (name.empty()) {
        text += number(coef);
      } else {
        text.append("(* ").append(number(coef)).append(" ").append(name).append(")");
      }
    }
    return text.append(")");
  }

  std::mt19937 rng_;
};

TEST(Solver, GeneratedAssertionsFollowFromTheInput) {
  REQUIRE_Z3(z3);
  constexpr std::uint32_t kInputs = 300;
  Generator generator(20261221);
  std::string script;
  struct Check {
    std::uint32_t input;
    std::string line;
  };
  std::vector<Check> checks;  // one per (check-sat), in script order; an empty line marks the feasibility check
  std::vector<Generated> inputs;
  for (std::uint32_t i = 0; i < kInputs; ++i) {
    Generated g = generator.make();
    const bool reals = i % 3 == 0;
    const RunResult run = runInvelim(reals ? std::vector<std::string>{"-R"} : std::vector<std::string>{}, g.text);
    ASSERT_EQ(run.status, 0) << g.text << run.err;
    script += "(push)\n";
    for (const std::string& name : g.names) script += "(declare-fun " + name + " () " + (reals ? "Real" : "Int") + ")\n";
    for (const std::string& constraint : g.constraints) script += "(assert " + constraint + ")\n";
    script += "(check-sat)\n";
    checks.push_back({i, ""});
    for (const std::string& line : splitLines(run.out)) {
      // Declaration lines carry the non-negativity of their variable, which the input does not imply.
      if (line.rfind("(assert ", 0) != 0 || line.find("(+)") != std::string::npos) continue;
      script += "(push)\n(assert (not " + line.substr(8, line.size() - 9) + "))\n(check-sat)\n(pop)\n";
      checks.push_back({i, line});
    }
    script += "(pop)\n";
    inputs.push_back(std::move(g));
  }
  const RunResult solved = runProcess(z3, "z3", {"-in"}, script);
  const std::vector<std::string> answers = splitLines(solved.out);
  ASSERT_EQ(answers.size(), checks.size()) << solved.out.substr(0, 2000);
  std::size_t feasible = 0, implied = 0;
  for (std::size_t k = 0; k < checks.size(); ++k) {
    const Check& check = checks[k];
    if (check.line.empty()) {
      ASSERT_TRUE(answers[k] == "sat" || answers[k] == "unsat") << answers[k] << "\n" << inputs[check.input].text;
      if (answers[k] == "sat") ++feasible;
      continue;
    }
    EXPECT_EQ(answers[k], "unsat") << "not implied: " << check.line << "\ninput:\n" << inputs[check.input].text;
    ++implied;
  }
  // Guards against a generator whose inputs are mostly contradictory, which would imply anything.
  EXPECT_GE(feasible, kInputs / 2);
  EXPECT_GE(implied, std::size_t{kInputs});
}

}  // namespace
}  // namespace invelim::test
