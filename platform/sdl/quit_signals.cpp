// Quit signals on POSIX: SIGINT and SIGTERM only note that a quit was asked
// for; the frame loop or the watchdog does the rest.
#include <signal.h>

#include "platform/watchdog.h"

namespace vanu {

namespace {

void OnQuitSignal(int signal) { NoteQuitSignal(signal); }

}  // namespace

void InstallQuitSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

const char* QuitSignalName(int32_t signal) { return signal == SIGTERM ? "SIGTERM" : "SIGINT"; }

}  // namespace vanu
