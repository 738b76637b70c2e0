// Fatal errors: the one way a start-up failure or a damaged project ends the
// process. The message goes to stderr; the platform layer may install a
// handler that also shows it to the player in a message box.
#pragma once

#include <string>

namespace vanu {

// Called with the message before the process exits; it must return.
using TFatalErrorHandler = void (*)(const char* message);

// Installs the handler that shows fatal errors (null restores stderr only).
void SetFatalErrorHandler(TFatalErrorHandler handler);

// Called once, after the message is shown and before the process exits: the
// frame driver closes the window and stops the audio output there, so the
// process never ends with the audio thread still running. It must return.
using TFatalErrorCleanup = void (*)();
void SetFatalErrorCleanup(TFatalErrorCleanup cleanup);

// A program that plays many projects in one process (the run fuzzer) cannot
// let one project end it. A trap, when set, is called with the message in
// place of everything FatalError does (no message, no handler, no cleanup, no
// exit); it must not return: it throws, unwinding to whoever set it, who then
// owns a game stopped part-way (see runtime/detached.h). The player sets none.
using TFatalErrorTrap = void (*)(const char* message);
void SetFatalErrorTrap(TFatalErrorTrap trap);

// Ends the process as FatalError("out of memory") does, but without
// allocating: it is the allocation-failure handler InitCore installs, so a
// failed allocation anywhere ends the game with one clear message.
[[noreturn]] void OutOfMemory();

// Unless a trap is set: reports the message through the handler, prints
// "VANU Error: <message>" to stderr, runs the cleanup and ends the process
// with exit status 1.
[[noreturn]] void FatalError(const std::string& message);

}  // namespace vanu
