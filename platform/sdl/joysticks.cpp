/*
 * Connects SDL joysticks to the engine's joystick tables. OpenJoysticks starts SDL's joystick
 * subsystem, and EnumerateJoysticks calls QueryCaps for each device index; QueryCaps opens the
 * device and keeps its handle in Sdl.Joysticks. On each frame PollSdlJoysticks reads axes, buttons
 * and the first hat through QueryPosition, and CloseJoysticks closes the handles and stops the
 * subsystem.
 */
#include <algorithm>

#include "platform/input.h"
#include "platform/sdl/codes.h"
#include "platform/sdl/sdl_platform.h"

namespace vanu {

namespace {

// SDL reports axes as -32768 .. 32767; the engine's calibration expects the
// unsigned range 0 .. 65535 the device states in its capabilities.
constexpr uint32_t AxisOffset = 32768;
constexpr uint32_t AxisMaximum = 65535;

// A negative count from SDL becomes 0, and a device with more axes than the table holds is cut to
// JoystickAxisCount.
int AxisCount(SDL_Joystick* joystick) { return std::clamp(SDL_JoystickNumAxes(joystick), 0, JoystickAxisCount); }

bool QueryCaps(int32_t id, TJoystickCaps& caps) {
  SDL_Joystick* joystick = SDL_JoystickOpen(id);
  if (!joystick) return false;
  Sdl.Joysticks[id] = joystick;
  caps.AxisCount = AxisCount(joystick);
  for (int i = 0; i < caps.AxisCount; ++i) caps.AxisMaximum[i] = AxisMaximum;
  return true;
}

bool QueryPosition(int32_t id, TJoystickPosition& position) {
  SDL_Joystick* joystick = Sdl.Joysticks[id];
  if (!joystick || !SDL_JoystickGetAttached(joystick)) return false;
  const int axes = AxisCount(joystick);
  for (int i = 0; i < axes; ++i)
    position.Axes[i] = static_cast<uint32_t>(SDL_JoystickGetAxis(joystick, i) + static_cast<int32_t>(AxisOffset));
  // Button i sets bit i of a 32-bit mask, so buttons beyond 32 are ignored.
  const int buttons = std::min(SDL_JoystickNumButtons(joystick), 32);
  for (int i = 0; i < buttons; ++i)
    if (SDL_JoystickGetButton(joystick, i)) position.Buttons |= 1u << i;
  if (SDL_JoystickNumHats(joystick) > 0) position.Pov = PovFromHat(SDL_JoystickGetHat(joystick, 0));
  return true;
}

}  // namespace

void OpenJoysticks() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;  // no joysticks, not an error
  Sdl.JoysticksStarted = true;
  EnumerateJoysticks(SDL_NumJoysticks(), QueryCaps);
}

void PollSdlJoysticks() {
  if (Input.JoystickCount > 0) PollJoysticks(QueryPosition);
}

void CloseJoysticks() {
  for (SDL_Joystick*& joystick : Sdl.Joysticks) {
    if (joystick) SDL_JoystickClose(joystick);
    joystick = nullptr;
  }
  // The subsystem is stopped only if OpenJoysticks started it, so a failed start is never quit.
  if (Sdl.JoysticksStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  Sdl.JoysticksStarted = false;
}

}  // namespace vanu
