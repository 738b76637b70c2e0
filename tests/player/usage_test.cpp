// The player's own command-line words, run as a user would.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "runtime/player_options.h"
#include "support/run_process.h"

namespace {

// No display: a fatal error must not wait in a message box.
vanu::test::TProcess RunPlayer(const std::string& arguments) {
  return vanu::test::RunProcess("env -u DISPLAY -u WAYLAND_DISPLAY " + vanu::test::PlayerCommandLine() + " " +
                                arguments);
}

TEST(PlayerUsage, HelpVersionAndUnknownSwitches) {
  struct Case {
    const char* Arguments;
    int Status;
    const char* Says;
  };
  const Case cases[] = {
      {"--help", 0, "usage: vanu [GAME.dat]"},
      {"-h", 0, "-s            without sound"},
      {"--version", 0, "vanu 0."},
      // An unknown switch ends the player before it reads the project.
      {"/nonexistent/game.dat -x", 2, "vanu: unknown switch -x\nusage: vanu [GAME.dat]"},
      {"--bogus game.dat", 2, "vanu: unknown switch --bogus\n"},
      {"/nonexistent/game.dat -fullscreen /w", 1, "could not read the project file \"/nonexistent/game.dat\""},
      {"--help", 0, "--max-frame-seconds N"},
      {"game.dat --max-frame-seconds -1", 1, "bad option --max-frame-seconds -1: expected a number of seconds from 0"},
      {"game.dat --max-frame-seconds", 1, "bad option --max-frame-seconds: expected a number of seconds"},
      // Taken out with its value, so the project file is the word after them.
      {"--max-frame-seconds 2.5 /nonexistent/game.dat", 1, "could not read the project file \"/nonexistent/game.dat\""},
  };
  for (const Case& c : cases) {
    const vanu::test::TProcess run = RunPlayer(c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments << "\n" << run.Output;
    EXPECT_NE(run.Output.find(c.Says), std::string::npos) << c.Arguments << "\n" << run.Output;
  }
}

// --help is made from the parser's own table, so every option the parser
// takes is listed with the argument it takes, in the form it takes it.
TEST(PlayerUsage, HelpListsEveryOptionTheParserTakes) {
  const vanu::test::TProcess help = RunPlayer("--help");
  ASSERT_EQ(help.Status, 0) << help.Output;
  for (const vanu::TPlayerOption& option : vanu::PlayerOptionTable()) {
    std::string listed = option.Name;
    if (option.Argument) listed += (option.SeparateArgument ? " " : "=") + std::string(option.Argument);
    const size_t at = help.Output.find("  " + listed);
    ASSERT_NE(at, std::string::npos) << listed << "\n" << help.Output;
    EXPECT_TRUE(std::isspace(help.Output[at + 2 + listed.size()])) << listed << "\n" << help.Output;
  }
}

}  // namespace
