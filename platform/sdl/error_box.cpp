#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "platform/error_box.h"
#include "platform/watchdog.h"

namespace vanu {

namespace {

// A box can only be seen when a display exists: before the video driver is
// started SDL tries the display on its own and fails quickly without one.
bool CanShowBox() { return !Sdl.Headless && !Sdl.DisplayLess; }

// A box is as wide as its longest line: at most this many characters keeps
// it inside a 640-pixel screen.
constexpr size_t BoxLineCharacters = 60;

// Breaks the text into lines of at most BoxLineCharacters, at the line's
// last space; a line without one (a long path, say) is cut where it is full.
std::string WrapForBox(const std::string& text) {
  std::string wrapped;
  size_t lineStart = 0;
  size_t lastSpace = std::string::npos;
  for (const char c : text) {
    if (c != '\n' && wrapped.size() - lineStart == BoxLineCharacters) {
      if (lastSpace == std::string::npos) {
        wrapped += '\n';
        lineStart = wrapped.size();
      } else {
        wrapped[lastSpace] = '\n';
        lineStart = lastSpace + 1;
      }
      lastSpace = std::string::npos;
    }
    if (c == ' ') lastSpace = wrapped.size();
    wrapped += c;
    if (c == '\n') {
      lineStart = wrapped.size();
      lastSpace = std::string::npos;
    }
  }
  return wrapped;
}

// SDL shows the box from a child process it forks and then waits for, over
// any signal. A quit signal meanwhile ends that child and then the player,
// as the signal would have without a handler: no box is left behind. The
// children of the thread that shows the box are listed in this file.
char BoxChildrenPath[64];

void EndWithTheBox(int signal) {
  const int file = open(BoxChildrenPath, O_RDONLY);
  if (file >= 0) {
    char pids[256];
    const ssize_t length = read(file, pids, sizeof pids);
    close(file);
    pid_t pid = 0;
    for (ssize_t i = 0; i < length; ++i) {
      if (pids[i] >= '0' && pids[i] <= '9') {
        pid = pid * 10 + (pids[i] - '0');
      } else {
        if (pid > 0) kill(pid, signal);
        pid = 0;
      }
    }
  }
  struct sigaction ending = {};
  ending.sa_handler = SIG_DFL;
  sigaction(signal, &ending, nullptr);
  raise(signal);
}

}  // namespace

void ShowSystemErrorBox(const char* text) {
  if (!CanShowBox()) return;
  // A full-screen window would hide the box; leave the game's display mode first.
  if (Sdl.Window && Sdl.IsFullscreen) SDL_SetWindowFullscreen(Sdl.Window, 0);
  // The box waits for the player as long as it takes: no frame limit meanwhile.
  const bool watching = StopWatchdog();
  // The box runs its own event loop, which never looks at the quit the game's
  // signal handlers note: Ctrl-C and SIGTERM end the process outright meanwhile.
  std::snprintf(BoxChildrenPath, sizeof BoxChildrenPath, "/proc/self/task/%d/children", int(gettid()));
  struct sigaction ending = {}, interrupt = {}, terminate = {};
  ending.sa_handler = EndWithTheBox;
  sigemptyset(&ending.sa_mask);
  sigaction(SIGINT, &ending, &interrupt);
  sigaction(SIGTERM, &ending, &terminate);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "VANU Error", WrapForBox(text).c_str(), Sdl.Window);
  sigaction(SIGINT, &interrupt, nullptr);
  sigaction(SIGTERM, &terminate, nullptr);
  if (watching) StartWatchdog();
}

}  // namespace vanu
