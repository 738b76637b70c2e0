// Keyboard, mouse-button and joystick state. The window system's back end
// feeds it (key codes are Windows virtual-key codes: letters and digits are
// their upper-case characters, arrows 37-40, Escape 27); game logic reads it
// through IsKeyDown and the joystick queries. Main thread only.
#pragma once

#include <cstdint>

namespace vanu {

inline constexpr int KeyCount = 256;

// The mouse buttons share the key table, so "{", "|" and "}" name them.
inline constexpr int LeftMouseButtonKey = 123;
inline constexpr int MiddleMouseButtonKey = 124;
inline constexpr int RightMouseButtonKey = 125;

// Keys the docs and scripted input call by a name, each with the character
// that stands for it in a KeyPress's Keys (and in KeyMap). Letters and digits
// are their own names.
struct TKeyName {
  const char* Name;
  char Character;
};
inline constexpr TKeyName KeyNames[] = {
    {"Space", ' '},    {"Left", '<'},     {"Right", '>'},  {"Up", '^'},         {"Down", '_'},
    {"Enter", '\r'},   {"Return", '\r'},  {"Tab", '\t'},   {"Escape", '\x1b'}, {"Esc", '\x1b'},
};

inline constexpr int MaxJoysticks = 16;
inline constexpr int JoystickAxisCount = 6;  // X, Y, Z, R, U, V

// What a device reports about itself: the raw range of each axis (0, 0 for an
// axis it lacks) and its number of axes.
struct TJoystickCaps {
  uint32_t AxisMinimum[JoystickAxisCount] = {};
  uint32_t AxisMaximum[JoystickAxisCount] = {};
  int32_t AxisCount = 0;
};

// One reading: raw axis positions, the button mask (bit i = button i), and the
// point of view in hundredths of degrees clockwise from forward, whose low 16
// bits are FFFF when the hat is centred.
struct TJoystickPosition {
  uint32_t Axes[JoystickAxisCount] = {};
  uint32_t Buttons = 0;
  uint32_t Pov = 0xFFFF;
};

// Maps a raw position onto -1 .. 1: (raw - Minimum) * Scale - 1.
struct TAxisCalibration {
  float Minimum = 0;
  float Scale = 0;
};

struct TJoystick {
  TJoystickCaps Caps;
  TAxisCalibration Calibration[JoystickAxisCount];
  float Axes[JoystickAxisCount] = {};  // nominally -1 .. 1
  uint32_t Buttons = 0;
  float Pov = 0;  // degrees 0 .. 359.99, or -1 when centred
};

struct TInputState {
  uint8_t KeyStates[KeyCount] = {};  // 1 while the key is down
  uint8_t KeyMap[KeyCount] = {};     // character -> key code
  int32_t MouseX = 0;                // last mouse-move position, client pixels
  int32_t MouseY = 0;
  TJoystick Joysticks[MaxJoysticks];
  int32_t JoystickCount = 0;  // devices counted up to the first missing one
};

extern TInputState Input;

// Releases every key, forgets the mouse and the joysticks and builds the key
// map: each byte maps to itself, except "a".."z" to the letter keys 65..90 and
// "^", "_", "<", ">" to the arrows up (38), down (40), left (37), right (39).
void ResetInput();

// Whether a virtual-key code is one a game can see: Backspace, Tab, Return,
// Shift .. Caps Lock, Escape, Space .. the arrows, Print Screen .. Delete,
// digits, letters, the Windows and menu keys, the keypad, F1 .. F24, Num
// Lock, Scroll Lock and the US layout's punctuation. Every back end passes
// exactly these, so a game sees the same keys everywhere; media keys, IME
// keys and the like never reach it.
bool IsGameKey(int32_t virtualKey);

// Key and button events: state of (key AND 255).
void SetKeyState(int32_t virtualKey, bool down);
// Mouse-move events: each coordinate is kept as an unsigned 16-bit value.
void SetMousePosition(int32_t x, int32_t y);

// Whether the key the character names (through KeyMap) is down.
bool IsKeyDown(uint8_t character);

// An axis with a non-zero minimum or maximum maps minimum .. maximum onto
// -1 .. 1; an axis reported as 0 .. 0 gets (0, 0) and reads -1. An axis
// reported with minimum equal to maximum (non-zero) also gets (0, 0) rather
// than an infinite scale.
TAxisCalibration CalibrateAxis(uint32_t minimum, uint32_t maximum);
// The four lowest bits of the raw position are ignored, so sensor noise there
// does not move the value.
float AxisValue(uint32_t position, TAxisCalibration calibration);
// -1 when centred, otherwise the low 16 bits in hundredths of degrees.
float PovDegrees(uint32_t pov);

// Back-end queries; false when the device does not answer.
using TJoystickCapsQuery = bool (*)(int32_t id, TJoystickCaps& caps);
using TJoystickPositionQuery = bool (*)(int32_t id, TJoystickPosition& position);

// Asks devices 0 .. min(deviceCount, 16) - 1 for their capabilities, stopping
// at the first that does not answer, and calibrates their axes.
void EnumerateJoysticks(int32_t deviceCount, TJoystickCapsQuery query);
// Reads every counted joystick; one that does not answer keeps its values.
void PollJoysticks(TJoystickPositionQuery query);

// 0 unless the joystick is counted and the axis is below its number of axes.
float JoystickAxis(int32_t joystick, int32_t axis);
// Bit (button mod 32) of the button mask; false for a joystick not counted.
bool JoystickButton(int32_t joystick, int32_t button);
// The point of view in degrees; -1 for a joystick not counted.
float JoystickPov(int32_t joystick);

// The pointer in window client pixels: in a full-screen mode and in
// headless runs the last position a mouse-move event (or a headless run's
// script) reported (MouseX, MouseY), otherwise the system cursor's position
// relative to the client area.
void GetMousePoint(int32_t& x, int32_t& y);
// Moves the system cursor to client pixel (x, y); nothing without a window.
void SetMousePoint(int32_t x, int32_t y);

}  // namespace vanu
