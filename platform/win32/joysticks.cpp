// Joysticks through the multimedia joystick API, whose capabilities and
// readings are already the raw ranges, button masks and point-of-view
// hundredths the engine's calibration takes.
#include "platform/win32/win32_platform.h"

#include <mmsystem.h>

namespace vanu {

namespace {

// Fills the range of each axis slot in X, Y, Z, R, U, V order, the order QueryPosition reads them
// in; false when the driver has no device at this id.
bool QueryCaps(int32_t id, TJoystickCaps& caps) {
  JOYCAPSW device{};
  if (joyGetDevCapsW(UINT(id), &device, sizeof device) != JOYERR_NOERROR) return false;
  const UINT minimum[JoystickAxisCount] = {device.wXmin, device.wYmin, device.wZmin,
                                           device.wRmin, device.wUmin, device.wVmin};
  const UINT maximum[JoystickAxisCount] = {device.wXmax, device.wYmax, device.wZmax,
                                           device.wRmax, device.wUmax, device.wVmax};
  for (int i = 0; i < JoystickAxisCount; ++i) {
    caps.AxisMinimum[i] = minimum[i];
    caps.AxisMaximum[i] = maximum[i];
  }
  // AxisCount is the device's own count; the ranges are copied for every slot whatever it says.
  caps.AxisCount = int32_t(device.wNumAxes);
  return true;
}

bool QueryPosition(int32_t id, TJoystickPosition& position) {
  JOYINFOEX reading{};
  reading.dwSize = sizeof reading;
  // JOY_RETURNPOVCTS gives the point of view in hundredths of a degree, not just four directions.
  reading.dwFlags = JOY_RETURNALL | JOY_RETURNPOVCTS;
  if (joyGetPosEx(UINT(id), &reading) != JOYERR_NOERROR) return false;
  const DWORD axes[JoystickAxisCount] = {reading.dwXpos, reading.dwYpos, reading.dwZpos,
                                         reading.dwRpos, reading.dwUpos, reading.dwVpos};
  for (int i = 0; i < JoystickAxisCount; ++i) position.Axes[i] = axes[i];
  position.Buttons = reading.dwButtons;
  position.Pov = reading.dwPOV;
  return true;
}

}  // namespace

// joyGetNumDevs counts the ids the driver supports, not devices plugged in; QueryCaps answers for
// each id.
void OpenJoysticks() { EnumerateJoysticks(int32_t(joyGetNumDevs()), QueryCaps); }

void PollWin32Joysticks() {
  if (Input.JoystickCount > 0) PollJoysticks(QueryPosition);
}

}  // namespace vanu
