/*
 * Checks how command-line arguments become flags and how the program's name is cut from the path
 * it was started as. Both tests call the functions directly on a table of cases, without starting
 * the program.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace invelim {
namespace {

struct OptionCase {
  std::vector<std::string_view> args;
  bool realMode, plainMode, usageRequested;
};

// Arguments count only as a whole, case included: "-plain " with its trailing space sets nothing,
// and repeating an option changes nothing.
const OptionCase kOptionCases[] = {
    {{}, false, false, false},
    {{"-R"}, true, false, false},
    {{"-plain", "-R"}, true, true, false},
    {{"-R", "-R", "-plain", "-plain"}, true, true, false},
    {{"input.inv", "-r", "-Plain", "-plain ", "R", "--R", "-", "plain"}, false, false, false},
    {{"-?"}, false, false, true},
    {{"-R", "-plain", "--?"}, true, true, true},
    {{"-??", "?", "-"}, false, false, false},
};

TEST(DeriveOptions, MatchesWholeArgumentsAnywhere) {
  for (const auto& c : kOptionCases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Options o = deriveOptions(c.args);
    EXPECT_EQ(o.realMode, c.realMode);
    EXPECT_EQ(o.plainMode, c.plainMode);
    EXPECT_EQ(o.usageRequested, c.usageRequested);
  }
}

struct NameCase {
  std::string_view startedAs, name;
};

// Both kinds of slash separate, even mixed in one path, and a trailing separator gives an empty
// name.
const NameCase kNameCases[] = {
    {"prog", "prog"},
    {"/usr/local/bin/prog", "prog"},
    {"C:\\tools\\prog.exe", "prog.exe"},
    {"./a/b\\c/prog", "prog"},
    {"dir/", ""},
    {"dir\\", ""},
    {"", ""},
};

TEST(ProgramName, DropsEverythingUpToTheLastSeparator) {
  for (const auto& c : kNameCases) {
    SCOPED_TRACE(c.startedAs);
    EXPECT_EQ(programName(c.startedAs), c.name);
  }
}

}  // namespace
}  // namespace invelim
