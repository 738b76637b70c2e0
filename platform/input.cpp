/*
 * Holds the process-wide input record Input, which back-end events write and game queries read.
 * Keys go through two tables: KeyMap turns a character into a key code, and KeyStates holds
 * whether that code is down. Joysticks are enumerated before polling, since polling and the
 * queries touch only the first JoystickCount entries.
 */
#include "platform/input.h"

namespace vanu {

TInputState Input;

namespace {

struct TKeyRange {
  int32_t First, Last;
};

// Inclusive ranges of virtual-key codes.
constexpr TKeyRange GameKeys[] = {
    {8, 9},     {13, 13},   {16, 20},   {27, 27},   {32, 40},   {44, 46},   {48, 57},
    {65, 93},   {96, 107},  {109, 135}, {144, 145}, {186, 192}, {219, 222},
};

bool IsCounted(int32_t joystick) { return joystick >= 0 && joystick < Input.JoystickCount; }

}  // namespace

void ResetInput() {
  Input = TInputState{};
  // The identity mapping comes first; the letter and arrow characters then overwrite their slots,
  // so 'a' reads key 65 and '<' reads key 37.
  for (int i = 0; i < KeyCount; ++i) Input.KeyMap[i] = static_cast<uint8_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) Input.KeyMap[c] = static_cast<uint8_t>(c - 'a' + 'A');
  Input.KeyMap[static_cast<uint8_t>('^')] = 38;
  Input.KeyMap[static_cast<uint8_t>('_')] = 40;
  Input.KeyMap[static_cast<uint8_t>('<')] = 37;
  Input.KeyMap[static_cast<uint8_t>('>')] = 39;
}

bool IsGameKey(int32_t virtualKey) {
  for (const TKeyRange& range : GameKeys)
    if (virtualKey >= range.First && virtualKey <= range.Last) return true;
  return false;
}

// Masking keeps any code inside the 256-entry table.
void SetKeyState(int32_t virtualKey, bool down) { Input.KeyStates[virtualKey & 255] = down ? 1 : 0; }

void SetMousePosition(int32_t x, int32_t y) {
  // A negative x such as -1 becomes 65535 through the 16-bit cast.
  Input.MouseX = static_cast<uint16_t>(x);
  Input.MouseY = static_cast<uint16_t>(y);
}

bool IsKeyDown(uint8_t character) { return Input.KeyStates[Input.KeyMap[character]] != 0; }

TAxisCalibration CalibrateAxis(uint32_t minimum, uint32_t maximum) {
  if ((minimum == 0 && maximum == 0) || minimum == maximum) return {};
  // The range is taken as unsigned 32-bit arithmetic, as the device reports it.
  const uint32_t range = maximum - minimum;
  // For a range of 0 .. 65535 the scale is 2 / 65535, so a raw 65535 (masked to 65520) reads about
  // 0.9995.
  return {static_cast<float>(minimum), static_cast<float>(2.0 / range)};
}

float AxisValue(uint32_t position, TAxisCalibration calibration) {
  const uint32_t raw = position & 0xFFFFFFF0u;
  return static_cast<float>((static_cast<double>(raw) - calibration.Minimum) * calibration.Scale - 1.0);
}

float PovDegrees(uint32_t pov) {
  const uint32_t hundredths = pov & 0xFFFF;
  if (hundredths == 0xFFFF) return -1.0f;
  // A raw value of 9000 reads 90 degrees.
  return static_cast<float>(hundredths * 0.01);
}

void EnumerateJoysticks(int32_t deviceCount, TJoystickCapsQuery query) {
  // Counting restarts from zero, so a device that stops answering drops itself and every device
  // after it.
  Input.JoystickCount = 0;
  const int32_t n = deviceCount < MaxJoysticks ? deviceCount : MaxJoysticks;
  while (Input.JoystickCount < n) {
    TJoystick& joystick = Input.Joysticks[Input.JoystickCount];
    joystick = TJoystick{};
    if (!query(Input.JoystickCount, joystick.Caps)) break;
    // Only six axes have a place in the record, whatever the device claims.
    if (joystick.Caps.AxisCount > JoystickAxisCount) joystick.Caps.AxisCount = JoystickAxisCount;
    // All six axes are calibrated, even those past AxisCount; an axis reported as 0 .. 0 reads -1.
    for (int i = 0; i < JoystickAxisCount; ++i)
      joystick.Calibration[i] = CalibrateAxis(joystick.Caps.AxisMinimum[i], joystick.Caps.AxisMaximum[i]);
    ++Input.JoystickCount;
  }
}

void PollJoysticks(TJoystickPositionQuery query) {
  for (int32_t id = 0; id < Input.JoystickCount; ++id) {
    TJoystickPosition position;
    if (!query(id, position)) continue;
    TJoystick& joystick = Input.Joysticks[id];
    for (int i = 0; i < JoystickAxisCount; ++i) joystick.Axes[i] = AxisValue(position.Axes[i], joystick.Calibration[i]);
    joystick.Buttons = position.Buttons;
    joystick.Pov = PovDegrees(position.Pov);
  }
}

float JoystickAxis(int32_t joystick, int32_t axis) {
  if (!IsCounted(joystick) || axis < 0 || axis >= Input.Joysticks[joystick].Caps.AxisCount) return 0.0f;
  return Input.Joysticks[joystick].Axes[axis];
}

bool JoystickButton(int32_t joystick, int32_t button) {
  if (!IsCounted(joystick)) return false;
  // Button 33 reads bit 1, the same bit as button 1.
  return ((Input.Joysticks[joystick].Buttons >> (button & 31)) & 1) != 0;
}

float JoystickPov(int32_t joystick) { return IsCounted(joystick) ? Input.Joysticks[joystick].Pov : -1.0f; }

}  // namespace vanu
