// Names beyond ASCII, run as a user would run the player: a project in a
// folder named in three scripts is played from there and captured into it,
// and its caption reaches the window on the X display unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/run_process.h"
#include "support/temp_dir.h"

// Last: its macros (None, Status) clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef Status

namespace {

namespace fs = std::filesystem;

const std::string Name = "Spiele-\xC3\x84\xC3\x96\xC3\x9C-\xE9\x81\x8A\xE6\x88\xB2";  // "Spiele-ÄÖÜ-遊戲"

// Whether a top-level window is captioned `caption` (UTF-8, as both players
// set it in _NET_WM_NAME).
bool HasWindowCaptioned(Display* display, const std::string& caption) {
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False), utf8 = XInternAtom(display, "UTF8_STRING", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  bool found = false;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  for (unsigned int i = 0; i < count && !found; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, children[i], name, 0, 1024, False, utf8, &type, &format, &items, &left, &value) ==
            Success &&
        value)
      found = std::string(reinterpret_cast<char*>(value), items) == caption;
    if (value) XFree(value);
  }
  if (children) XFree(children);
  return found;
}

TEST(NamesBeyondAscii, AFolderAndACaptionArePlayedAsWritten) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  const std::string dir = vanu::test::MakeTempDir("names") + "/" + Name;
  fs::create_directories(dir);
  // Shown for two seconds, then it ends itself. No frame limit: a first
  // frame under Wine on a busy machine can take longer than the default.
  std::ofstream(dir + "/game.yaml") << "Application:\n  Caption: \"" << Name << "\"\n"
                                    << "  WindowWidth: 64\n  WindowHeight: 48\n"
                                       "  OnUpdate:\n    - Expression: {Code: \"if (App.Time > 2) { quit(); }\"}\n";
  const vanu::test::TProcess built =
      vanu::test::RunProcess(VANU_BINARY_DIR "/vanu-tool build '" + dir + "/game.yaml' -o '" + dir + "/game.dat'");
  ASSERT_EQ(built.Status, 0) << built.Output;

  // Connected before the first player runs: an X server with no client left
  // resets itself, and a connection made meanwhile is refused.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const vanu::test::TProcess captured = vanu::test::RunWindowedProcess(
      vanu::test::PlayerCommandLine() + " '" + dir + "/game.dat' '--capture=" + dir + "/shots' --frames=2 --max-frame-seconds=0");
  EXPECT_EQ(captured.Status, 0) << captured.Output;
  EXPECT_TRUE(fs::exists(dir + "/shots/frame_00001.png")) << captured.Output;

  vanu::test::TProcess played;
  std::thread player([&] {
    played = vanu::test::RunWindowedProcess("cd '" + dir + "' && " + vanu::test::PlayerCommandLine() + " -w -s --max-frame-seconds=0 game.dat");
  });
  bool seen = false;
  for (auto start = std::chrono::steady_clock::now();
       !seen && std::chrono::steady_clock::now() - start < std::chrono::seconds(20);) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    seen = HasWindowCaptioned(display, Name);
  }
  player.join();
  XCloseDisplay(display);
  EXPECT_TRUE(seen) << "no window captioned " << Name;
  EXPECT_EQ(played.Status, 0) << played.Output;
}

}  // namespace
