// The application: root component of every project. It holds the top-level
// command lists and content, the window and camera settings and the run-time
// values scripts and subsystems read (time, delta time, frame rate, mouse
// position, Terminate), and the viewport maths. The frame driver (runtime/)
// opens the window and steps it every frame.
#pragma once

#include <cstdint>

#include "app/clock.h"
#include "core/component.h"
#include "platform/screen_modes.h"

namespace vanu {

class TAppState;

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
  uint8_t FramePacing = 0;                // 0 display rate, 1 unpaced, 2 PacedRate
  int32_t PacedRate = 0;                  // frames per second for pacing style 2
  uint8_t ScreenModeIndex = 0;            // index into ScreenModes (platform.h)
  uint8_t AskDisplayOptions = 0;          // boolean: show the options dialog first
  int32_t WindowWidth = 0;                // used with WindowHeight when both > 0
  int32_t WindowHeight = 0;
  TVector3F CameraPosition{};             // world units
  TVector3F CameraRotation{};             // turns about X, then Y, then Z
  TVector3F LightPosition{};              // direction of the one directional light
  uint8_t AspectMode = 0;                 // 0 fill, 1 AspectRatio, 2 4:3, 3 16:9
  float AspectRatio = 0;                  // width / height for AspectMode 1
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
