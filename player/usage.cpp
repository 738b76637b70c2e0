#include "player/usage.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/player_options.h"

namespace vanu {

std::string PlayerUsage() {
  return "usage: vanu [GAME.dat] [-f | -w] [-s] [--max-frame-seconds N] [--trace]\n"
         "       vanu GAME.dat --capture=DIR [--frames=N] [--fps=F] [--save=A,B,...] [--wav=FILE]\n"
         "                     [--gif=FILE] [--keys=FILE]\n"
         "\n"
         "Plays a project block: the file named, else one appended to this program, else\n"
         "vanu.dat beside it. Project text (.yaml) is built into a block with vanu-tool build.\n"
         "\n"
         "  -f            full screen\n"
         "  -w            in a window (wins over -f and over the project's own setting)\n"
         "  -s            without sound: no sound device is opened\n" +
         PlayerOptionsHelp() +
         "  --help        this text\n"
         "  --version     the player's version\n"
         "\n"
         "Escape ends a game that allows it; closing the window, Ctrl-C and SIGTERM\n"
         "always do, also while the game is stuck in a loop.\n"
         "F12 writes a screenshot beside the project (GAME-001.png, GAME-002.png, ...);\n"
         "Alt+Enter switches between the window and full screen; the window can be resized.\n";
}

namespace {

bool IsSwitch(const std::string& arg) {
  return (arg.size() > 1 && arg[0] == '-') || (arg.size() == 2 && arg[0] == '/');
}

// The switch asks for one of the player's letters the way the platform reads
// them: "-" followed by the letter anywhere, or "/" and the letter.
bool AsksForAKnownLetter(const std::string& arg) {
  for (char letter : {'f', 'w', 's'}) {
    if (arg.size() == 2 && arg[0] == '/' && arg[1] == letter) return true;
    if (arg.find(std::string("-") + letter) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

bool TakeUsageArguments(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(PlayerUsage().c_str(), stdout);
      return true;
    }
    if (args[i] == "--version") {
      std::printf("vanu %s\n", VANU_VERSION);
      return true;
    }
  }
  for (size_t i = 1; i < args.size(); ++i)
    if (IsSwitch(args[i]) && !AsksForAKnownLetter(args[i])) {
      // A mistyped switch would otherwise start the game without what was
      // asked for; the usage lines are the part before the first blank line.
      const std::string usage = PlayerUsage();
      std::fprintf(stderr, "vanu: unknown switch %s\n%s", args[i].c_str(),
                   usage.substr(0, usage.find("\n\n") + 1).c_str());
      std::exit(ExitUnknownSwitch);
    }
  return false;
}

}  // namespace vanu
