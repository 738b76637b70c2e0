// Quit requests from the console on Windows, which has no POSIX signals:
// Ctrl-C and Ctrl-Break note SIGINT; closing the console window, logging
// off and shutting down note SIGTERM. The frame loop or the watchdog does
// the rest, as after a signal.
#include <windows.h>

#include <csignal>

#include "platform/watchdog.h"

namespace vanu {

namespace {

// Runs on a thread the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    NoteQuitSignal(SIGINT);
    return TRUE;
  }
  NoteQuitSignal(SIGTERM);
  // The system ends the process as soon as this returns (or a few seconds
  // after the event, whatever it does): waiting here lets the game end on
  // its own, shut down cleanly, first. The process's exit ends the wait.
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void InstallQuitSignalHandlers() { SetConsoleCtrlHandler(&OnConsoleEvent, TRUE); }

const char* QuitSignalName(int32_t signal) { return signal == SIGTERM ? "closing the console" : "Ctrl-C"; }

}  // namespace vanu
