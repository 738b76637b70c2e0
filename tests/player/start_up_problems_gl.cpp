// What the player does at start-up when something it wants is missing, run
// as a user would run it on the test's X display: without a sound device the
// game plays on silently after one warning line; an error box fits a small
// screen and Ctrl-C or SIGTERM still end the player while it shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_process.h"

// Last: its macros (None, Status) clash with names in the headers above;
// Status also with TProcess::Status below.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status

extern char** environ;

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

const std::string Player = std::string(VANU_BINARY_DIR) + "/vanu";
const std::string Tool = std::string(VANU_BINARY_DIR) + "/vanu-tool";

fs::path TempDir() {
  fs::path dir = fs::temp_directory_path() / ("vanu-start-up-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

// A sound device or none, and the warning line the player then writes: for
// the Linux player through SDL's audio driver, for the Windows player by
// leaving out Wine's sound drivers.
struct TDriver {
  const char* Name;
  const char* LinuxEnvironment;
  const char* LinuxWarning;
  const char* WineEnvironment;
  const char* WineWarning;
};

void PrintTo(const TDriver& driver, std::ostream* out) { *out << driver.Name; }

class SoundDevice : public testing::TestWithParam<TDriver> {};

// A game that ends itself after its first frame plays to the end either way.
TEST_P(SoundDevice, GameGoesOnWithOrWithoutIt) {
  const TDriver& driver = GetParam();
  const fs::path dir = TempDir();
  std::ofstream(dir / "ends.yaml") << "Application:\n"
                                      "  OnUpdate:\n"
                                      "    - Expression: {Code: \"quit();\"}\n";
  const vanu::test::TProcess built = vanu::test::RunProcess(Tool + " build " + (dir / "ends.yaml").string() +
                                                            " -o " + (dir / "ends.dat").string());
  ASSERT_EQ(built.Status, 0) << built.Output;
  const bool linux = vanu::test::PlayerIsThisBuilds();
  const vanu::test::TProcess run =
      vanu::test::RunWindowedProcess(std::string(linux ? driver.LinuxEnvironment : driver.WineEnvironment) + " " +
                                     vanu::test::PlayerCommandLine() + " -w " + (dir / "ends.dat").string());
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(run.Output, linux ? driver.LinuxWarning : driver.WineWarning);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, SoundDevice,
    testing::Values(TDriver{"dummy", "SDL_AUDIODRIVER=dummy", "", "", ""},
                    TDriver{"nonexistent", "SDL_AUDIODRIVER=nonexistent",
                            "VANU Warning: could not initialise SDL audio: Audio target 'nonexistent' not available; "
                            "playing without sound\n",
                            "WINEDLLOVERRIDES=winealsa.drv=d",
                            "VANU Warning: could not open the waveOut device: There is no driver installed on your "
                            "system; playing without sound\n"}),
    [](const testing::TestParamInfo<TDriver>& info) { return std::string(info.param.Name); });

// The width of the first top-level window captioned "VANU Error", 0 while none.
int ErrorBoxWidth(Display* display) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  int width = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && width == 0; ++i) {
    // SDL writes the caption as UTF-8, which XFetchName does not read.
    XTextProperty name{};
    XWindowAttributes attributes;
    if (XGetWMName(display, children[i], &name) && name.value &&
        std::string(reinterpret_cast<char*>(name.value), name.nitems) == "VANU Error" &&
        XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
      width = attributes.width;
    if (name.value) XFree(name.value);
  }
  if (children) XFree(children);
  return width;
}

// Waits up to `limit` for the process to end; its wait status, or -1.
int WaitForEnd(pid_t pid, std::chrono::milliseconds limit) {
  const auto start = TClock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (TClock::now() - start > limit) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}

// A game whose states start each other without end stops with a message
// longer than a small screen is wide, in a box over the open window.
TEST(ErrorBox, FitsASmallScreenAndEndsOnASignal) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const fs::path dir = TempDir();
  std::ofstream(dir / "loops.yaml") << "Application:\n"
                                       "  OnBegin: [SetAppState: {State: Again}]\n"
                                       "  States: [AppState: {Name: Again, OnEnter: [SetAppState: {State: Again}]}]\n";
  const std::string game = (dir / "loops.dat").string();
  const vanu::test::TProcess built =
      vanu::test::RunProcess(Tool + " build " + (dir / "loops.yaml").string() + " -o " + game);
  ASSERT_EQ(built.Status, 0) << built.Output;
  for (const int signal : {SIGTERM, SIGINT}) {
    const char* argv[] = {Player.c_str(), "-w", "-s", game.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, Player.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    int width = 0;
    for (auto start = TClock::now(); width == 0 && TClock::now() - start < std::chrono::seconds(20);) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      width = ErrorBoxWidth(display);
    }
    EXPECT_GT(width, 0) << "the box showed";
    EXPECT_LE(width, 640);
    kill(pid, signal);
    const int status = WaitForEnd(pid, std::chrono::seconds(2));
    EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    if (status == -1) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    // The box went with the player.
    for (auto start = TClock::now(); width != 0 && TClock::now() - start < std::chrono::seconds(2);) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      width = ErrorBoxWidth(display);
    }
    EXPECT_EQ(width, 0) << "a box is left on the screen";
  }
  XCloseDisplay(display);
  fs::remove_all(dir);
}

}  // namespace
