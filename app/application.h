// The application: root component of every project. It holds the top-level
// command lists and content, the window and camera settings and the run-time
// values scripts and subsystems read (time, delta time, frame rate, mouse
// position, Terminate), and the viewport maths. The frame driver (runtime/)
// opens the window and steps it every frame.
#pragma once

#include <cstdint>
#include <iterator>

#include "app/clock.h"
#include "core/component.h"
#include "core/enumeration.h"
#include "platform/screen_modes.h"

namespace vanu {

class TAppState;

// The application's FramePacing.
#define VANU_FRAME_PACINGS(X)                                                    \
  X(fpDisplayRefresh, 0, "DisplayRefresh", "pace to the display's refresh rate") \
  X(fpUnpaced, 1, "Unpaced", "run as fast as possible")                          \
  X(fpFixedRate, 2, "FixedRate", "pace to `PacedRate` frames per second")
VANU_ENUMERATION(TFramePacing, FramePacingValues, VANU_FRAME_PACINGS);

// The application's ScreenModeIndex: an index into ScreenModes.
#define VANU_SCREEN_MODES(X)                           \
  X(smDesktop, 0, "Desktop", "the desktop's own size") \
  X(sm640x480, 1, "Mode640x480", "640 × 480")          \
  X(sm800x600, 2, "Mode800x600", "800 × 600")          \
  X(sm1024x768, 3, "Mode1024x768", "1024 × 768")       \
  X(sm1280x800, 4, "Mode1280x800", "1280 × 800")       \
  X(sm1280x1024, 5, "Mode1280x1024", "1280 × 1024")
VANU_ENUMERATION(TScreenModeIndex, ScreenModeValues, VANU_SCREEN_MODES);
static_assert(std::size(ScreenModeValues) == ScreenModeCount);

// The application's AspectMode; others keep the previous ratio.
#define VANU_ASPECT_MODES(X)                                                           \
  X(amFillWindow, 0, "FillWindow", "the viewport fills the window")                    \
  X(amCustomRatio, 1, "CustomRatio", "the largest viewport of `AspectRatio`, centred") \
  X(amRatio4x3, 2, "Ratio4x3", "the largest 4:3 viewport, centred")                    \
  X(amRatio16x9, 3, "Ratio16x9", "the largest 16:9 viewport, centred")
VANU_ENUMERATION(TAspectMode, AspectModeValues, VANU_ASPECT_MODES);

class TJApplication : public TJComponent {
 public:
  // ---- Properties, in stream order after RefId --------------------------
  TJComponentList* OnBegin = nullptr;     // run once before the first frame
  TJComponentList* States = nullptr;      // owns the TAppStates; never run as a list
  TJComponentList* OnUpdate = nullptr;    // run every frame
  TJComponentList* OnRender = nullptr;    // updated every frame, executed every pass
  TJComponentList* OnPassStart = nullptr; // run at the start of every pass
  TJComponentList* Content = nullptr;     // shared content, updated once at start-up
  const char* Caption = nullptr;          // window title
  float DeltaTime = 0;                    // s since the previous frame, clamped to 0.1
  float Time = 0;                         // s since PlatformInit, at the frame's start
  float FramesPerSecond = 0;              // measured about once a second; 0 before
  int32_t PassIndex = 0;                  // pass being drawn, 0 .. PassCount - 1
  int32_t OtherCategory = 0;              // the other model's category in a collision handler
  TVector3F MousePosition{};              // x, y in -1 .. 1 over the viewport, y up; z 0
  int32_t NoClear = 0;                    // non-zero: frames are not cleared
  int32_t PassCount = 0;                  // scene draws per frame
  TColorF ClearColor{};                   // alpha unused: the clear alpha is 0
  uint8_t Fullscreen = 0;                 // boolean
  uint8_t FramePacing = 0;                // TFramePacing
  int32_t PacedRate = 0;                  // frames per second for fpFixedRate
  uint8_t ScreenModeIndex = 0;            // TScreenModeIndex
  uint8_t AskDisplayOptions = 0;          // boolean: show the options dialog first
  int32_t WindowWidth = 0;                // used with WindowHeight when both > 0
  int32_t WindowHeight = 0;
  TVector3F CameraPosition{};             // world units
  TVector3F CameraRotation{};             // turns about X, then Y, then Z
  TVector3F LightPosition{};              // direction of the one directional light
  uint8_t AspectMode = 0;                 // TAspectMode
  float AspectRatio = 0;                  // width / height for amCustomRatio
  float FOV = 0;                          // vertical field of view, degrees
  float ClipNear = 0;
  float ClipFar = 0;
  uint8_t CursorVisible = 0;              // boolean
  uint8_t EscapeQuits = 0;                // boolean: releasing Escape ends the game

  // ---- Run-time fields --------------------------------------------------
  int32_t FrameCount = 0;          // frames since the last frame-rate measurement
  int32_t FrameNumber = -1;        // the frame running, from 0; -1 before the first
  float LastFpsTime = 0;           // Time of the last frame-rate measurement
  TAppState* CurrentState = nullptr;  // the active state, set by TSetAppState
  // True while no window or audio is open: before StartUp and after the
  // platform has been shut down, so destruction never closes what was never
  // opened.
  bool PlatformClosed = true;
  bool NoSound = false;            // the "s" switch: no audio output or note work
  int32_t TargetFrameRate = 60;    // pacing rate, 10 .. 200; 60 until StartUp picks one
  float NextFrameTime = 0;         // time by which the current frame should end
  bool Terminate = false;          // ends the frame loop after the current frame
  float ActualViewportRatio = 0;   // width / height used for the projection
  TClock Clock;
  int32_t ViewportX = 0;           // the viewport inside the window, pixels,
  int32_t ViewportY = 0;           // bottom-left origin as OpenGL has it
  int32_t ViewportWidth = 0;
  int32_t ViewportHeight = 0;

  void DeclareProperties(TJPropertyList& list) override;
  // Updates the Content list: producers whose content is due run.
  void Update() override;

  // Fits the viewport into a window of w x h pixels by AspectMode and sets
  // ActualViewportRatio and the OpenGL viewport.
  void UpdateViewport(int32_t w, int32_t h);
  // MousePosition from the pointer at client pixel (x, y), y downward.
  void UpdateMousePosition(int32_t x, int32_t y);
  // The client size start-up asks for: WindowWidth x WindowHeight when both
  // are positive, otherwise the screen-mode table entry.
  TScreenMode RequestedWindowSize() const;
  // The projection matrix: perspective from FOV, ClipNear, ClipFar and the
  // viewport's ratio. The frame driver multiplies the camera onto it.
  void LoadProjection();
};

// The one application, from loading until its destruction.
extern TJApplication* TheApplication;

}  // namespace vanu
