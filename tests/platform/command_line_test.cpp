/*
 * Checks command-line handling: switch letters after "/" or "-", which argument becomes the
 * project file, and how the windowed and fullscreen switches combine with the project's own
 * fullscreen setting. One helper hands a list of arguments to ReadGameSwitches as strings. Another
 * installs the list as the global command line through SetCommandLine, which
 * CommandLineProjectFile then reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line.h"

namespace vanu {
namespace {

// Replaces the global command line, so later calls read these arguments until the next
// UseArguments.
void UseArguments(const std::vector<const char*>& argv) { SetCommandLine(static_cast<int>(argv.size()), argv.data()); }

TGameSwitches SwitchesOf(const std::vector<const char*>& argv) {
  return ReadGameSwitches(std::vector<std::string>(argv.begin(), argv.end()));
}

bool HasSwitch(const std::vector<const char*>& argv, char letter) {
  const TGameSwitches switches = SwitchesOf(argv);
  // 'f' reads Fullscreen, 'w' reads Windowed, and any other letter reads NoSound, so the 's' cases
  // test the sound switch.
  return letter == 'f' ? switches.Fullscreen : letter == 'w' ? switches.Windowed : switches.NoSound;
}

struct TSwitchCase {
  std::vector<const char*> Argv;
  char Letter;
  bool Expected;
};

TEST(CommandLineTest, SwitchLetters) {
  const TSwitchCase cases[] = {
      {{"vanu", "/f"}, 'f', true},
      {{"vanu", "-fullscreen"}, 'f', true},
      {{"vanu", "game.dat", "-w"}, 'w', true},
      {{"vanu", "-F"}, 'f', false},                           // letters are case-sensitive
      {{"vanu", "/fast"}, 'f', false},                        // a path, not "/" and one letter
      {{"/home/me/-fun/vanu", "game.dat"}, 'f', false},       // the program path is not scanned
      {{"/opt/vanu", "my-shooter.dat"}, 's', false},          // nor the project file
      {{"vanu", "-s", "my-shooter.dat"}, 's', true},
      {{"vanu", "game.dat", "my-shooter.dat"}, 's', true},    // a second file is scanned
      {{"vanu"}, 'f', false},
  };
  for (const TSwitchCase& c : cases) {
    // Each failure message shows the last argument and the letter asked for.
    EXPECT_EQ(HasSwitch(c.Argv, c.Letter), c.Expected) << c.Argv.back() << " for '" << c.Letter << "'";
  }
}

TEST(CommandLineTest, ProjectFileIsTheFirstArgumentThatIsNoSwitch) {
  // "-s" and "/f" are skipped as switches, so the first plain argument is the project file. With
  // only switches there is none, and the result is null.
  UseArguments({"vanu", "-s", "/f", "levels/my-game.dat", "other.dat"});
  ASSERT_NE(CommandLineProjectFile(), nullptr);
  EXPECT_STREQ(CommandLineProjectFile(), "levels/my-game.dat");
  UseArguments({"vanu", "-s", "/w"});
  EXPECT_EQ(CommandLineProjectFile(), nullptr);
}

TEST(CommandLineTest, WindowedWinsOverFullscreen) {
  struct TCase {
    std::vector<const char*> Argv;
    bool ProjectFullscreen;
    bool Expected;
  };
  // Precedence shown by these cases: a windowed switch wins over everything, then a fullscreen
  // switch, and with neither the project's setting decides.
  const TCase cases[] = {
      {{"vanu", "/f", "/w"}, false, false},
      {{"vanu", "/w"}, true, false},
      {{"vanu", "-fullscreen"}, false, true},
      {{"vanu"}, true, true},
      {{"vanu"}, false, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FullscreenFromSwitches(c.ProjectFullscreen, SwitchesOf(c.Argv)), c.Expected) << c.Argv.back();
  }
}

}  // namespace
}  // namespace vanu
