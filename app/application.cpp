/*
 * Declares the application's stored and run-time properties, and does the window geometry the
 * frame driver relies on: the client size to ask for at start-up, the viewport fitted into the
 * window by aspect mode, the pointer mapped into that viewport, and the perspective projection.
 * UpdateViewport sets ActualViewportRatio and the viewport rectangle, which UpdateMousePosition
 * and LoadProjection then read, so it has to run before them after every window resize.
 * TheApplication is defined here and stays null until a project root is adopted.
 */
#include "app/application.h"

#include <cmath>
#include <numbers>

#include "math/transcendental.h"
#include "platform/gl.h"
#include "platform/screen_modes.h"

namespace vanu {

TJApplication* TheApplication = nullptr;

// Entries follow the stream order the header gives for properties, so adding or moving one changes
// how every later value in a project block is read.
void TJApplication::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "OnBegin", OffsetOf(&OnBegin), pkComponentList);
  AddProperty(list, "States", OffsetOf(&States), pkComponentList);
  AddProperty(list, "OnUpdate", OffsetOf(&OnUpdate), pkComponentList);
  AddProperty(list, "OnRender", OffsetOf(&OnRender), pkComponentList);
  AddProperty(list, "OnPassStart", OffsetOf(&OnPassStart), pkComponentList);
  AddProperty(list, "Content", OffsetOf(&Content), pkComponentList);
  AddProperty(list, "Caption", OffsetOf(&Caption), pkString);
  AddProperty(list, "DeltaTime", OffsetOf(&DeltaTime), pkFloat).SetNotStored();
  AddProperty(list, "Time", OffsetOf(&Time), pkFloat).SetNotStored();
  AddProperty(list, "FramesPerSecond", OffsetOf(&FramesPerSecond), pkFloat).SetNotStored();
  AddProperty(list, "PassIndex", OffsetOf(&PassIndex), pkInteger).SetNotStored();
  AddProperty(list, "OtherCategory", OffsetOf(&OtherCategory), pkInteger).SetNotStored();
  AddProperty(list, "MousePosition", OffsetOf(&MousePosition), pkVector3F).SetNotStored();
  AddProperty(list, "NoClear", OffsetOf(&NoClear), pkInteger).SetNotStored();
  AddProperty(list, "PassCount", OffsetOf(&PassCount), pkInteger).Default(int32_t{1});
  AddProperty(list, "ClearColor", OffsetOf(&ClearColor), pkColorF);
  AddProperty(list, "Fullscreen", OffsetOf(&Fullscreen), pkBoolean);
  AddProperty(list, "FramePacing", OffsetOf(&FramePacing), pkByte);
  AddProperty(list, "PacedRate", OffsetOf(&PacedRate), pkInteger);
  AddProperty(list, "ScreenModeIndex", OffsetOf(&ScreenModeIndex), pkByte).DefaultByte(2);
  AddProperty(list, "AskDisplayOptions", OffsetOf(&AskDisplayOptions), pkBoolean);
  AddProperty(list, "WindowWidth", OffsetOf(&WindowWidth), pkInteger);
  AddProperty(list, "WindowHeight", OffsetOf(&WindowHeight), pkInteger);
  AddProperty(list, "CameraPosition", OffsetOf(&CameraPosition), pkVector3F)
      .Default(TVector3F{0, 0, 10});
  AddProperty(list, "CameraRotation", OffsetOf(&CameraRotation), pkVector3F);
  AddProperty(list, "LightPosition", OffsetOf(&LightPosition), pkVector3F)
      .Default(TVector3F{0, 0, 1});
  AddProperty(list, "AspectMode", OffsetOf(&AspectMode), pkByte);
  AddProperty(list, "AspectRatio", OffsetOf(&AspectRatio), pkFloat);
  AddProperty(list, "FOV", OffsetOf(&FOV), pkFloat).Default(45.0f);
  AddProperty(list, "ClipNear", OffsetOf(&ClipNear), pkFloat).Default(0.1f);
  AddProperty(list, "ClipFar", OffsetOf(&ClipFar), pkFloat).Default(100.0f);
  AddProperty(list, "CursorVisible", OffsetOf(&CursorVisible), pkBoolean);
  AddProperty(list, "EscapeQuits", OffsetOf(&EscapeQuits), pkBoolean).DefaultByte(255);
}

void TJApplication::Update() { UpdateAll(Content); }

TScreenMode TJApplication::RequestedWindowSize() const {
  // A zero or negative dimension on either side falls back to the table, e.g. 800 x 0 uses
  // ScreenModeAt(ScreenModeIndex).
  if (WindowWidth > 0 && WindowHeight > 0) return {WindowWidth, WindowHeight};
  return ScreenModeAt(ScreenModeIndex);
}

void TJApplication::UpdateMousePosition(int32_t x, int32_t y) {
  // Pixels become relative to the viewport and are clamped into it, so a pointer over a letterbox
  // bar maps to the nearest viewport edge.
  x -= ViewportX;
  y -= ViewportY;
  if (x < 0) x = 0;
  if (x > ViewportWidth - 1) x = ViewportWidth - 1;
  if (y < 0) y = 0;
  if (y > ViewportHeight - 1) y = ViewportHeight - 1;
  const float w = static_cast<float>(ViewportWidth);
  const float h = static_cast<float>(ViewportHeight);
  MousePosition.x = static_cast<float>(x) / w * 2.0f - 1.0f;
  // Window y grows downward, so ViewportHeight - y flips it: with height 600, y 0 gives
  // 600/600·2-1 = 1 at the top and y 599 gives about -0.997.
  MousePosition.y = static_cast<float>(ViewportHeight - y) / h * 2.0f - 1.0f;
}

void TJApplication::LoadProjection() {
  gl.MatrixMode(GL_PROJECTION);
  gl.LoadIdentity();
  // FOV is the full vertical angle, so FOV·π/360 is half of it in radians; its tangent times
  // ClipNear is the half height at the near plane, e.g. FOV 90 and ClipNear 0.1 give top 0.1, and
  // right 0.1333 at a 4:3 ratio.
  const float top = float(Tangent(FOV * std::numbers::pi_v<float> / 360.0f)) * ClipNear;
  const float right = top * ActualViewportRatio;
  gl.Frustum(-right, right, -top, top, ClipNear, ClipFar);
}

// The ratio AspectMode asks for; an unknown mode keeps the previous one.
static float FixedAspectRatio(uint8_t aspectMode, float aspectRatio, float previous) {
  switch (aspectMode) {
    case amCustomRatio: return aspectRatio;
    case amRatio4x3: return 4.0f / 3.0f;
    case amRatio16x9: return 16.0f / 9.0f;
    default: return previous;
  }
}

// Round to nearest, ties to even (the process's rounding mode).
static int32_t RoundToInt(float x) { return static_cast<int32_t>(std::lrint(x)); }

void TJApplication::UpdateViewport(int32_t w, int32_t h) {
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  // Fill mode uses the whole window and its own ratio, so there are no bars and the picture
  // stretches with the window.
  if (AspectMode == amFillWindow) {
    ActualViewportRatio = fw / fh;
    ViewportX = 0;
    ViewportY = 0;
    ViewportWidth = w;
    ViewportHeight = h;
  } else {
    const float ratio = FixedAspectRatio(AspectMode, AspectRatio, ActualViewportRatio);
    ActualViewportRatio = ratio;
    // Example: a 1920 x 1080 window at 4:3 has 1.778 > 1.333, so the width is round(1080·4/3) =
    // 1440 and X is round(480 / 2) = 240.
    if (fw / fh > ratio) {  // window too wide: bars left and right
      ViewportWidth = RoundToInt(fh * ratio);
      ViewportHeight = h;
      ViewportX = RoundToInt((fw - fh * ratio) * 0.5f);
      ViewportY = 0;
    } else {  // too high: bars above and below
      ViewportWidth = w;
      // Example: 1280 x 1024 at 16:9 has 1.25 < 1.778, so the height is round(1280/1.778) = 720
      // and Y is round(304 / 2) = 152.
      ViewportHeight = RoundToInt(fw / ratio);
      ViewportX = 0;
      ViewportY = RoundToInt((fh - fw / ratio) * 0.5f);
    }
  }
  gl.Viewport(ViewportX, ViewportY, ViewportWidth, ViewportHeight);
}

}  // namespace vanu
