// What the browser's player does not do yet, each refusing with one line
// (SayNotInBrowser) so the game goes on without it: sound, fetches from the
// web, the display options dialog. And what a page has no use for: quit
// signals, a program file.
#include <emscripten.h>

#include "platform/audio_device.h"
#include "platform/files.h"
#include "platform/options_dialog.h"
#include "platform/watchdog.h"
#include "platform/web.h"
#include "platform/web/web_platform.h"
#include "platform/web_rules.h"

namespace vanu {

bool OpenAudioDevice(TAudioDeviceCallback /*callback*/, std::string& error) {
  error = "sound is not available in the browser yet";
  return false;
}

void SetAudioDeviceTap(TAudioDeviceCallback /*tap*/) {}

void CloseAudioDevice() {}

void RaiseCurrentThreadPriority() {}

bool StartWebFetch(const char* /*address*/, size_t /*maxBytes*/, TWebAnswer /*answer*/) {
  SayNotInBrowser("fetching from the web");
  return false;
}

void ShutdownWeb() {}

// The game runs with the screen mode its project chose.
bool RunOptionsDialog(uint8_t& /*screenModeIndex*/, uint8_t& /*fullscreen*/) {
  SayNotInBrowser("the display options dialog");
  return true;
}

// A page is not a process: nothing sends it signals.
void InstallQuitSignalHandlers() {}

const char* QuitSignalName(int32_t /*signal*/) { return "the page closing"; }

// The project comes with the page, never from the player's own file.
std::string ExecutablePath() { return ""; }

// A new browser tab; the browser's pop-up rules may refuse it.
bool OpenUrlWithSystem(const char* address) {
  return EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank') ? 1 : 0; }, address) != 0;
}

}  // namespace vanu
