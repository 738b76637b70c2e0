/*
 * Holds the three installed callbacks in file-local pointers and sends both fatal paths through
 * one order: the trap if set, then the message on stderr, then the handler, then a one-shot
 * cleanup and exit status 1.
 */
#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace vanu {

namespace {
TFatalErrorHandler FatalHandler = nullptr;
TFatalErrorCleanup FatalCleanup = nullptr;
TFatalErrorTrap FatalTrap = nullptr;
}  // namespace

void SetFatalErrorHandler(TFatalErrorHandler handler) { FatalHandler = handler; }

void SetFatalErrorCleanup(TFatalErrorCleanup cleanup) { FatalCleanup = cleanup; }

void SetFatalErrorTrap(TFatalErrorTrap trap) { FatalTrap = trap; }

namespace {

// Taken first: a fatal error inside the cleanup must not run it again.
[[noreturn]] void CleanUpAndExit() {
  if (TFatalErrorCleanup cleanup = FatalCleanup) {
    FatalCleanup = nullptr;
    cleanup();
  }
  std::exit(1);
}

}  // namespace

void FatalError(const std::string& message) {
  if (FatalTrap) FatalTrap(message.c_str());
  std::fprintf(stderr, "VANU Error: %s\n", message.c_str());
  // Flushed before the handler runs, so the message is already on stderr while a handler that
  // shows it to the player waits.
  std::fflush(stderr);
  if (FatalHandler) FatalHandler(message.c_str());
  CleanUpAndExit();
}

void OutOfMemory() {
  if (FatalTrap) FatalTrap("out of memory");
  std::fputs("VANU Error: out of memory\n", stderr);
  std::fflush(stderr);
  if (FatalHandler) FatalHandler("out of memory");
  CleanUpAndExit();
}

}  // namespace vanu
